/*
 * Feeds scene texts with extreme numbers through the loader and checks that a value outside its
 * field's range is refused with the field's name. Gauge supplies fields of several numeric kinds,
 * a reference and a stored call; ErrorOf splices a row's keys into a two-object scene, loads it
 * and hands back the error text. The rows run against one engine and one scene, so a row has to
 * destroy what it loaded before the next one counts objects.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/assets/TypeRegistry.h"
#include "platform/ui/PersistentCalls.h"
#include "support/EngineFixture.h"

using namespace hole;

namespace {

// The one-byte base makes the range narrow. 1099511627776 is 2 to the 40th, whose low 32 bits are
// zero, so a wrapping read would yield Small and pass unnoticed.
enum class Size : std::int8_t { Small = 0, Large = 1 };

class Gauge : public Component {
public:
    float reading = 0.0f;
    int count = 0;
    std::uint8_t small = 0;
    Size size = Size::Small;
    Ref<SceneObject> target;
    PersistentCalls onChange;
    void SetCount(int value) { count = value; }
    void SetReading(float value) { reading = value; }
    static void Reflect(TypeBuilder<Gauge>& t) {
        t.Field("reading", &Gauge::reading)
            .Field("count", &Gauge::count)
            .Field("small", &Gauge::small)
            .Field("size", &Gauge::size)
            .Field("target", &Gauge::target)
            .Field("onChange", &Gauge::onChange)
            .Method("SetCount", &Gauge::SetCount)
            .Method("SetReading", &Gauge::SetReading);
    }
};

class FieldNumbers : public test::EngineFixture {
protected:
    // The loader looks up the "type" key by this name, so registration has to come before the
    // first load.
    FieldNumbers() { TypeRegistry::Instance().Register<Gauge>("Gauge"); }

    // The error of a file whose object 'G' carries `component` (and `objectKeys`), or "".
    std::string ErrorOf(const std::string& component, const std::string& objectKeys = "") {
        // objectKeys must be empty or end in a comma, because "components" follows it directly.
        // component must not be empty, because a comma precedes it. The first object has id -1 so
        // that "target": -1 has something to resolve to.
        const std::string text = R"({"objects": [{"id": -1, "name": "minus one"}, {"name": "G", )" +
                                 objectKeys + R"("components": [{"type": "Gauge", )" + component + "}]}]}";
        try {
            LoadJson(text, "levels/numbers.json");
        } catch (const hole::LoadError& e) {
            return e.what();
        }
        return "";
    }
};

// A number that does not fit its field's type is refused naming the field, never narrowed or wrapped.
TEST_F(FieldNumbers, ANumberThatDoesNotFitItsFieldIsRefusedNamingTheField) {
    struct Case {
        const char* component;
        const char* objectKeys;
        const char* expected;  // "" : loads
    };
    // Rows sit on both sides of a limit: 3.4e38 is just under the largest float, 2147483648 is one
    // more than an int holds and -2147483648 is the smallest int. 4294967296 would wrap to 0 as a
    // 32-bit argument.
    const Case cases[] = {
        {R"("reading": 1e39)", "", "field 'reading': number out of range for a float"},
        {R"("reading": -1e39)", "", "field 'reading': number out of range for a float"},
        {R"("reading": 3.4e38)", "", ""},
        {R"("reading": 1e-50)", "", ""},  // too small to hold: zero, as a float reads it
        {"", R"("position": [0, 0, 1e39], )", "field 'position': number out of range for a float"},
        {R"("count": 2147483648)", "", "field 'count': number out of range"},
        {R"("count": 18446744073709551615)", "", "field 'count': number out of range"},
        {R"("count": -2147483648)", "", ""},
        {R"("small": 256)", "", "field 'small': number out of range"},
        {R"("small": -1)", "", "field 'small': number out of range"},
        {R"("size": 1099511627776)", "", "field 'size': number out of range"},
        {R"("size": 1)", "", ""},
        // Read as a signed id this would be -1, the first object's id.
        {R"("target": 18446744073709551615)", "", "field 'target': number out of range"},
        {R"("target": -1)", "", ""},
        {R"("id": 18446744073709551615)", "", "field 'id': number out of range"},
        {"", R"("id": 18446744073709551615, )", "object 'G': field 'id': number out of range"},
        // A stored call's argument must fit the method's parameter.
        {R"("id": 7, "onChange": [{"target": 7, "method": "SetCount", "argument": 4294967296}])", "",
         "field 'onChange': number out of range"},
        {R"("id": 7, "onChange": [{"target": 7, "method": "SetReading", "argument": 1e39}])", "",
         "field 'onChange': number out of range for a float"},
        {R"("id": 7, "onChange": [{"target": 7, "method": "SetCount", "argument": 12}])", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.objectKeys) + c.component);
        // A row that sets just object keys gets a harmless key here, which keeps the JSON valid
        // after the comma in ErrorOf.
        const std::string component = *c.component ? std::string(c.component) : R"("enabled": true)";
        const std::string error = ErrorOf(component, c.objectKeys);
        if (!*c.expected) {
            EXPECT_EQ(error, "");
        } else {
            // rfind with position 0 can match just at the start, so this tests that the message
            // begins with the file name.
            EXPECT_EQ(error.rfind("levels/numbers.json: ", 0), 0u) << error;
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        }
        // A refused load must leave nothing, not even the valid first object; a good one adds
        // "minus one" and "G".
        EXPECT_EQ(engine->activeScene().objectCount(), *c.expected ? 0u : 2u);
        // The loop walks a copy of the root list, since destroying a root changes the scene while
        // the loop is running.
        for (SceneObject* root : std::vector<SceneObject*>(engine->activeScene().rootObjects()))
            engine->DestroyImmediate(root);
    }
}

}  // namespace
