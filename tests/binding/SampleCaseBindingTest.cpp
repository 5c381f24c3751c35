/*
 * Loads the sample gas plant and checks that binding and resolving are inverse: each cell made for
 * a variable must lead the active document back to it. For each object it first collects DATA
 * texts with the object expected at their end, then binds each text and follows the cells'
 * monikers. The collected pointers belong to the plant, which must outlive the loop.
 */
#include <gtest/gtest.h>

#include "binding/TableData.h"
#include "host/Document.h"
#include "host/model/CaseFileLoader.h"
#include "xml/XMLDOM.h"

namespace {

using namespace OrvexToExcelTransform;

// Every variable of every object of the sample case, bound by a DATA element
// directly and through each attachment, gives cells whose monikers the host
// resolves to that very variable on that very object.
TEST(SampleCaseBinding, EveryCellMonikerResolvesToItsVariable) {
  const auto plant = LoadCaseFile(TELM_EXAMPLES_DIR "/gas-plant.case.json");
  int cells = 0;
  for (ModelObject* object : plant->Objects()) {
    const PageObject page(object);
    std::vector<std::pair<std::string, const ModelObject*>> bindings;
    VariableNameIterator variables(object->TypeInfo()->GetVariables());
    for (const VariableNameInfo* variable = variables.Next(); variable;
         variable = variables.Next()) {
      bindings.emplace_back(variable->Name().Str(), object);
      // A missing value, an empty attachment and one that is not a ModelObject all end as null
      // here, leaving just the direct binding.
      const VariableValue* value = object->FindValue(variable->Name().View());
      const auto* attached = value ? dynamic_cast<const ModelObject*>(value->attachment) : nullptr;
      if (attached == nullptr) {
        continue;
      }
      VariableNameIterator further(attached->TypeInfo()->GetVariables());
      for (const VariableNameInfo* next = further.Next(); next; next = further.Next()) {
        bindings.emplace_back(variable->Name().Str() + ":" + next->Name().Str(), attached);
      }
    }
    for (const auto& [dataText, owner] : bindings) {
      MSXMLWrapper::XMLDOM element;
      element.LoadXML("<DATA>" + dataText + "</DATA>");
      const TableData data(element.GetRoot(), &page, ObjectPath(), PathFilter());
      // Without a colon rfind gives npos, and npos + 1 wraps to 0, so the whole text is the name.
      const std::string name = dataText.substr(dataText.rfind(':') + 1);
      for (const CellLine& line : data.GetCells()) {
        for (const ExcelCell& cell : line) {
          SCOPED_TRACE(cell.Moniker().Str());
          const VarDescription moniker(cell.Moniker());
          EXPECT_EQ(ActiveDocument()->AttachedObject(moniker), owner);
          const VariableNameInfo* info = ActiveDocument()->GetVarInfo(moniker);
          ASSERT_NE(info, nullptr);
          EXPECT_EQ(info->Name(), name.c_str());
          ++cells;
        }
      }
    }
  }
  // Keeps the test from passing when hardly anything was bound.
  EXPECT_GT(cells, 300);
}

}  // namespace
