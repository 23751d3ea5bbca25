#pragma once
// A one-line text field: a press focuses it; while focused, typed text (Input::inputString) is
// appended, backspace removes the last character, return ends the edit (so does a press elsewhere).
// onValueChanged fires on every edit that changes the text, and on SetText with a different text;
// the text a scene file gives fires nothing. onEndEdit fires with the text when editing ends.
// The text is shown in `textComponent` (with a caret while focused); `placeholder` shows while the
// text is empty and the field is not focused.

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace hole {

class InputField : public Selectable {
public:
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // At most this many characters (0: no limit).
    int characterLimit = 0;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& data) override;
    void Update() override;
    void LateUpdate() override { Show(); }
    void OnDisable() override;
    static void Reflect(TypeBuilder<InputField>& t);

private:
    void Show();
    void Set(std::string text, bool notify);
    std::string text_;
    bool focused_ = false;
};

}  // namespace hole
