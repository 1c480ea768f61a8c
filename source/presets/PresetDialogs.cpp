#include "PresetDialogs.h"

namespace
{
// The host's GUI waits inside the prompt's modal loop, so the prompt stays above the plug-in
// window and the host's windows: raised over by one of them, it would leave the host looking hung.
int runOnTop (juce::AlertWindow& window)
{
    window.setAlwaysOnTop (true);
    return window.runModalLoop();
}
} // namespace

int JucePresetDialogs::showMenu (juce::PopupMenu& menu, int visibleItemId)
{
    return menu.show (visibleItemId, 0, 1, 0);
}

int JucePresetDialogs::askText (const juce::String& title, const juce::String& message, const juce::String& label, const juce::String& initial, juce::String& text)
{
    juce::AlertWindow window (title, message, juce::MessageBoxIconType::NoIcon, nullptr);
    window.addTextEditor ("UText", initial, label, false);
    window.addButton ("Confirm", 1);
    window.addButton ("Cancel", 0);

    // The alert gives its buttons focus order 1, so the first button would take the focus whenever
    // the window gains it, and typed letters would be lost. With the same order the field, laid out
    // above the buttons, comes first.
    window.getTextEditor ("UText")->setExplicitFocusOrder (1);

    const auto result = runOnTop (window);

    if (result != 0)
        text = window.getTextEditorContents ("UText");

    return result;
}

int JucePresetDialogs::askYesNo (const juce::String& question)
{
    juce::AlertWindow window (question, {}, juce::MessageBoxIconType::NoIcon, nullptr);
    window.addButton ("No", 0);
    window.addButton ("Yes", 1);
    return runOnTop (window);
}
