#include "debug/DebugField.h"

#include <set>

#include "debug/DebugPanel.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

// Field texts follow the runtime's default float style: ',' group separators are accepted.
bool DebugField::ParseFieldText(const std::string& text, float& out) {
    return hole::NumberText::TryParseFloat(text, out, /*allowGroupSeparators=*/true);
}

const std::string& DebugField::Key() const {
    static const std::string untitled;
    const hole::Text* title = TitleText.get();
    return title ? title->text : untitled;
}

void DebugField::Awake() {
    hole::InputField* input = ValueText.get();
    if (!input) return;
    input->SetText(hole::NumberText::Format(GetValue()));
    input->onValueChanged.AddListener(this, &DebugField::SaveChanged);
}

float DebugField::GetValue() const {
    // Read every physics step by the hole's ring: one lookup, no copy of the title.
    const std::string& key = Key();
    if (auto it = values.find(key); it != values.end()) return it->second;
    const hole::InputField* input = ValueText.get();
    if (!input) return 0.0f;
    float parsed = 0.0f;
    if (!ParseFieldText(input->text(), parsed)) {
        // Asked every physics step by some readers: say it once per title.
        static std::set<std::string> warned;
        if (warned.insert(key).second)
            hole::Log::Warning("DebugField '" + key + "': the text '" + input->text() +
                               "' is not a number; it reads as 0");
        return 0.0f;
    }
    values[key] = parsed;
    return parsed;
}

void DebugField::SetValue(float value) {
    hole::InputField* input = ValueText.get();
    if (!input) return;
    // The change notification saves once when the text changed; the direct call saves in any case.
    input->SetText(hole::NumberText::Format(value));
    SaveChanged(input->text());
}

void DebugField::SaveChanged(std::string /*text*/) {
    const hole::InputField* input = ValueText.get();
    if (!input) return;
    float parsed = 0.0f;
    if (!ParseFieldText(input->text(), parsed)) return;
    values[Key()] = parsed;
    if (DebugPanel* panel = GetComponentInParent<DebugPanel>()) panel->ApplyValues();
}

void DebugField::Reflect(hole::TypeBuilder<DebugField>& t) {
    t.Field("TitleText", &DebugField::TitleText)
        .Field("ValueText", &DebugField::ValueText)
        .Method("SaveChanged", &DebugField::SaveChanged)
        .Method("SetValue", &DebugField::SetValue);
}
