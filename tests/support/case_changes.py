"""What `apply` changed in a case file, read as JSON: the values that differ
between the case before and after, each with where it is, so that a test can
say that exactly the edits it made went in and nothing else did."""
import json


def _changes(before, after, where, found):
    if isinstance(before, dict) and isinstance(after, dict):
        for key in before.keys() | after.keys():
            _changes(before.get(key), after.get(key), "%s.%s" % (where, key), found)
    elif isinstance(before, list) and isinstance(after, list) and len(before) == len(after):
        for index, (old, new) in enumerate(zip(before, after)):
            _changes(old, new, "%s[%d]" % (where, index), found)
    elif before != after or type(before) is not type(after):
        found[where] = (before, after)


def case_changes(before_path, after_path):
    """{where ("$.objects[3].values.CondenserPressure"): (before, after)} of every value
    that differs between the case files `before_path` and `after_path`."""
    with open(before_path, encoding="utf-8") as before, \
            open(after_path, encoding="utf-8") as after:
        found = {}
        _changes(json.load(before), json.load(after), "$", found)
        return found
