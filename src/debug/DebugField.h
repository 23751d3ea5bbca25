#pragma once
// DebugField: one labelled number field of the tuning panel. Values live in one class-wide table
// keyed by the title's displayed text, so fields with the same title share a value and tuned values
// survive scene reloads (they are never written to persistent storage: every run starts from the
// texts the scene's fields show).
//
// Texts are read in the invariant culture and whole: "2.50" and " 1,000.5 " are numbers, "3abc",
// "NaN" and "Infinity" are not, and a text that is not a number changes nothing.

#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
template <class T>
class TypeBuilder;
class Text;
class InputField;
}  // namespace hole

class DebugField : public hole::Component {
public:
    // --- stored with the scene ---------------------------------------------------------------------
    hole::Ref<hole::Text> TitleText;        // its displayed text is the key of the value
    hole::Ref<hole::InputField> ValueText;  // the editable value

    // Every field's value by title text; created empty once for the whole run.
    static inline std::map<std::string, float> values;

    // --- engine hooks ------------------------------------------------------------------------------
    // Creation: shows the stored value in the input field, then listens to its edits (so the
    // initial text never saves).
    void Awake() override;

    // --- values ------------------------------------------------------------------------------------
    // The stored value; the first ask parses the input text and stores it. An initial text that is
    // no number reads as 0 (with a warning) and is not stored.
    float GetValue() const;
    // Writes `value` into the input field and saves it (which applies the panel).
    void SetValue(float value);
    // The input field's edit handler: parses the field's current text (the argument is not read);
    // a number is stored under the title and applied through the panel above this field, anything
    // else changes nothing.
    void SaveChanged(std::string text);
    // How a field's text reads as a number: true with the value in `out`, else `out` is unchanged.
    static bool ParseFieldText(const std::string& text, float& out);

    static void Reflect(hole::TypeBuilder<DebugField>& t);

private:
    // The title label's displayed text (empty without a label).
    const std::string& Key() const;
};
