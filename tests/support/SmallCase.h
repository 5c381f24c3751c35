/*
 * Holds one case as JSON text and a fixture that loads it before a test runs. Objects refer to one
 * another by name: H1's Feed is S1 and S1's FluidPackage is FP, so Feed:Temperature seen from H1
 * is 300. The table tests count on exact values here, such as the stage temperatures 300, 310 and
 * 320 of C1, the two components of FP and the Note "hot" of H1. Changing a name, a value or a tag
 * therefore changes what those tests must expect.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "host/model/CaseFileLoader.h"

// A small case that uses every feature of the model: attachments through a
// type hierarchy, one- and two-dimensional variables, labels, an
// enumeration, an object-dependent type, states, tags and two unit sets.
inline constexpr const char* kSmallCase = R"({
  "name": "Test plant",
  "unitSets": ["SI", "Field"],
  "quantities": [
    {"name": "Temperature", "units": {"SI": "K", "Field": {"unit": "F", "scale": 1.8, "offset": -459.67}}},
    {"name": "Power", "precision": 1, "units": {"SI": "kW", "Field": "Btu/h"}}
  ],
  "types": [
    {"name": "FluidPackage", "variables": ["ComponentName", "Method"]},
    {"name": "Stream", "variables": [
      "Temperature",
      {"name": "Composition", "labels": ["FluidPackage:ComponentName"]},
      "FluidPackage"]},
    {"name": "UnitOperation", "variables": ["Feed", "Product"]},
    {"name": "Heater", "parent": "UnitOperation", "variables": ["Duty", "Note"]},
    {"name": "Column", "variables": [
      {"name": "StageTemperature", "labels": ["StageName"]}, "StageName", "KValue"]}
  ],
  "variables": [
    {"name": "Temperature", "type": "Temperature"},
    {"name": "Composition", "dimensions": ["Component"]},
    {"name": "ComponentName", "type": "Text", "dimensions": ["Component"]},
    {"name": "Method", "enumeration": ["Peng-Robinson", {"text": "Ideal", "value": 7}], "state": "specified"},
    {"name": "FluidPackage", "attaches": "FluidPackage"},
    {"name": "Feed", "attaches": "Stream"},
    {"name": "Product", "attaches": "Stream"},
    {"name": "Duty", "type": "ObjectDependent", "state": "specified"},
    {"name": "Note", "type": "Text"},
    {"name": "StageTemperature", "type": "Temperature", "dimensions": ["Stage"]},
    {"name": "StageName", "type": "Text", "dimensions": ["Stage"]},
    {"name": "KValue", "dimensions": ["Component", "Stage"]}
  ],
  "objects": [
    {"name": "FP", "type": "FluidPackage",
     "values": {"ComponentName": ["Methane", "Ethane"], "Method": "Ideal"}},
    {"name": "S1", "type": "Stream",
     "values": {"Temperature": {"value": 300, "state": "specified"}, "Composition": [0.9, 0.1],
                "FluidPackage": "FP"},
     "tags": [{"tag": "Key", "variable": "Temperature", "label": "Feed T"}]},
    {"name": "S2", "type": "Stream", "values": {"Temperature": 350, "FluidPackage": "FP"}},
    {"name": "S3", "type": "Stream", "attachable": false},
    {"name": "H1", "type": "Heater",
     "values": {"Feed": "S1", "Product": "S2", "Duty": {"value": 120.5, "type": "Power"},
                "Note": "hot"},
     "tags": [{"tag": "Key", "variable": "Duty", "viewOnly": true, "labelVariable": "Note"},
              {"tag": "Path", "variable": "Feed:Temperature", "labelVariable": "Feed:Name"}]},
    {"name": "C1", "type": "Column",
     "values": {"StageTemperature": [300, 310, 320], "StageName": ["Top", "Middle", "Bottom"],
                "KValue": [[1.5, 1.6, 1.7], [0.5, 0.6, 0.7]]}}
  ]
})";

// Loads the small case, active for the test's lifetime.
class SmallCaseTest : public ::testing::Test {
 protected:
  // gtest makes a new fixture object for each test, so the case is loaded afresh and a test may
  // change its values without touching the next one. A derived fixture with a SetUp of its own
  // must call this one first, or plant is still null when Object uses it.
  void SetUp() override { plant = LoadCaseText(kSmallCase, "small.case.json"); }

  // The name must be one of the case's objects (FP, S1, S2, S3, H1, C1), since the pointer found
  // is dereferenced at once. The reference points into plant and must not be kept beyond it.
  ModelObject& Object(const char* name) { return *plant->FindObject(name); }

  // Owns the model. As a member of the base class it is destroyed after the members of derived
  // fixtures, so page objects made from its objects go first.
  std::unique_ptr<SimulationCase> plant;
};
