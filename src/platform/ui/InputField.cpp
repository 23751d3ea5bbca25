/*
 * Edits a line of text from the typed input while the field has focus. Activation selects the
 * field's game object, and Update ends the edit once the selection moves elsewhere. Edits pass
 * through Set, which applies the limit, refreshes the display and raises the change event.
 */
#include "platform/ui/InputField.h"

#include "platform/render/Font.h"  // DecodeUtf8
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

namespace hole {
namespace {

std::size_t CountCharacters(const std::string& text) {
    return DecodeUtf8(text).size();
}

// Steps back over UTF-8 continuation bytes to remove a whole character: "aé" is three bytes, the
// cut moves from 2 to 1, and "a" remains.
void PopCharacter(std::string& text) {
    if (text.empty()) return;
    std::size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.erase(cut);
}

}  // namespace

void InputField::Set(std::string text, bool notify) {
    if (characterLimit > 0) {
        while (CountCharacters(text) > static_cast<std::size_t>(characterLimit)) PopCharacter(text);
    }
    // Compared after trimming, so typing "d" after "abc" with a limit of 3 changes nothing and
    // raises no event.
    if (text == text_) return;
    text_ = std::move(text);
    Show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
}

void InputField::ActivateInputField() {
    if (!CanInteract()) return;
    focused_ = true;
    // Without this selection the next Update would find another object selected and end the edit
    // at once.
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&gameObject());
    Show();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that deactivates the field again returns early and
    // onEndEdit is not raised twice.
    focused_ = false;
    Show();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused_) return;
    EventSystem* events = EventSystem::current();
    if (events && events->currentSelectedGameObject() != &gameObject()) {
        DeactivateInputField();
        return;
    }
    // Each typed piece is one edit; a return ends the edit after what came before it.
    std::string pending;
    for (char ch : Input::inputString()) {
        if (ch == '\b') {
            // Pending text is applied before the deletion: with "x" in the field, the input
            // "ab\bc" gives "xab", "xa" and then "xac".
            if (!pending.empty()) {
                SetText(text_ + pending);
                pending.clear();
            }
            std::string shorter = text_;
            PopCharacter(shorter);
            SetText(std::move(shorter));
        } else if (ch == '\n' || ch == '\r') {
            if (!pending.empty()) SetText(text_ + pending);
            pending.clear();
            DeactivateInputField();
            // Input left after the return is discarded.
            return;
        } else {
            pending += ch;
        }
    }
    if (!pending.empty()) SetText(text_ + pending);
}

void InputField::Show() {
    // The caret goes into the displayed string only, never into text_.
    if (Text* shown = textComponent.get()) shown->text = focused_ ? text_ + "|" : text_;
    if (Graphic* hint = placeholder.get()) hint->SetEnabled(text_.empty() && !focused_);
}

void InputField::Reflect(TypeBuilder<InputField>& t) {
    t.Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Method("SetText", &InputField::SetText);
}

}  // namespace hole
