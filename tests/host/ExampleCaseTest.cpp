/*
 * Loads the bundled gas plant from the examples directory and checks it from the outside: values,
 * texts and a status are read through one column, and the active document is then asked for its
 * key specifications one at a time.
 */
#include <gtest/gtest.h>

#include "host/Document.h"
#include "host/UnitConversion.h"
#include "host/model/CaseFileLoader.h"

namespace {

// The bundled example must keep loading, and keep showing what its README says.
TEST(ExampleCase, GasPlantLoadsWithWhatItsReadmeDescribes) {
  const auto plant = LoadCaseFile(TELM_EXAMPLES_DIR "/gas-plant.case.json");
  ASSERT_TRUE(plant->IsActive());
  Viewable& column = *plant->FindObject("T-100");
  EXPECT_EQ(column.Value(VarDescription(":KValue[2,4]")), 1.55);
  // Indexes count from zero while the names count from one, so [4] is "Stage 5".
  EXPECT_EQ(column.TextValue(VarDescription(":StageName[4]")), "Stage 5");
  EXPECT_EQ(column.TextValue(VarDescription("Feed/FluidPackage:ComponentName[0]")), "Methane");
  EXPECT_EQ(column.TextValue(VarDescription(":CondenserSpecification")), "Distillate rate");
  EXPECT_EQ(column.VariableStatus(VarDescription(":RefluxRatio")), MS_Adjustable);

  const UnitConvList temperature(GetUnitConvTypeFromVarType(VarDescription(":Temperature").Type()));
  EXPECT_EQ(temperature.DefUnitConvName(DefaultUnits()), "K");

  std::vector<std::string> keySpecs;
  MatrixInfoMessage search{Text("KeySpec")};
  // Each call answers the match at search.index and returns false past the last one, which ends
  // the loop.
  for (; ActiveDocument()->GenMessage(search); ++search.index) {
    keySpecs.push_back(search.result->variable.GetMoniker().Str());
  }
  EXPECT_EQ(keySpecs, (std::vector<std::string>{"V-100:Pressure", "E-100:OutletTemperature",
                                                "T-100:RefluxRatio"}));
}

}  // namespace
