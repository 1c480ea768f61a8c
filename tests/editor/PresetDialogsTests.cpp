#include "presets/PresetDialogs.h"
#include "support/WindowStacking.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Stands in for the user at the real prompt. Once the prompt is modal, on screen and holds the
// keyboard focus (or a second has passed without it), act runs from inside the prompt's modal
// loop. A prompt still open three seconds later is closed with -1, so a test fails instead of
// hanging.
class AtThePrompt : private juce::Timer
{
public:
    explicit AtThePrompt (std::function<void (juce::AlertWindow&)> actToUse)
        : act (std::move (actToUse))
    {
        startTimer (10);
    }

    ~AtThePrompt() override { stopTimer(); }

    bool acted = false;

private:
    void timerCallback() override
    {
        auto* prompt = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        if (prompt == nullptr || ! prompt->isShowing())
            return;

        // The first tick that sees the prompt only notes the time: the messages the prompt posted
        // while it was built (its field's text among them) are delivered before the next tick, as
        // they are before a user can type.
        const auto now = juce::Time::getMillisecondCounter();
        if (shownAt == 0)
        {
            shownAt = now;
            return;
        }

        if (! acted)
        {
            if (! prompt->hasKeyboardFocus (true) && now - shownAt < 1000)
                return;

            acted = true;
            act (*prompt);
        }
        else if (now - shownAt > 3000)
            prompt->exitModalState (-1);
    }

    std::function<void (juce::AlertWindow&)> act;
    juce::uint32 shownAt = 0;
};

// A key as the X server's key events arrive at the window's peer; '\r' is Return and '\x1b' Escape.
juce::KeyPress keyFor (juce::juce_wchar c)
{
    if (c == '\r')
        return juce::KeyPress (juce::KeyPress::returnKey);
    if (c == '\x1b')
        return juce::KeyPress (juce::KeyPress::escapeKey);
    return juce::KeyPress ((int) c, {}, c);
}

void type (juce::AlertWindow& prompt, const juce::String& keys)
{
    for (const auto c : keys)
        prompt.getPeer()->handleKeyPress (keyFor (c));
}

void click (juce::AlertWindow& prompt, const juce::String& buttonName)
{
    for (auto* child : prompt.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getName() == buttonName)
            button->triggerClick();
}

TEST (PresetPrompts, KeysTypedAsSoonAsTheTextPromptShowsGoIntoItsField)
{
    struct Case
    {
        const char* initial;
        const char* keys;
        const char* button; // clicked after the keys, nullptr for none
        int result;
        const char* text; // what askText gives back
    };
    const Case cases[] = {
        { "Untitled", "Wide", "Confirm", 1, "Wide" }, // the current name is selected and typed over
        { "", "Wide", "Confirm", 1, "Wide" },
        { "Untitled", "Wide\r", "Cancel", 0, "" },  // Return does not confirm
        { "Untitled", "Wide\x1b", nullptr, 0, "" }, // Escape cancels
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.initial) + " | " + juce::String (c.keys).replace ("\r", "<Return>").replace ("\x1b", "<Escape>"));

        juce::String focusedName, typed;
        AtThePrompt user ([&] (juce::AlertWindow& prompt)
                          {
                              if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
                                  focusedName = focused->getName();
                              type (prompt, c.keys);
                              typed = prompt.getTextEditorContents ("UText");
                              if (c.button != nullptr)
                                  click (prompt, c.button); });

        juce::String text;
        const auto result = JucePresetDialogs().askText ("Save As", "Enter New Preset Name", "Preset Name: ", c.initial, text);

        ASSERT_TRUE (user.acted);
        EXPECT_EQ (focusedName, juce::String ("UText"));
        EXPECT_EQ (typed, juce::String ("Wide"));
        EXPECT_EQ (result, c.result);
        EXPECT_EQ (text, juce::String (c.text));
    }
}

TEST (PresetPrompts, BothPromptsStayAboveTheOtherWindowsWhileOpen)
{
    struct Case
    {
        const char* what;
        std::function<int()> ask;
        const char* button;
        int result;
    };
    const Case cases[] = {
        { "text prompt", []
          {
              juce::String text;
              return JucePresetDialogs().askText ("NEW FOLDER", "Enter New Folder Name", "Folder Name: ", "", text);
          },
          "Cancel",
          0 },
        { "yes/no question", []
          { return JucePresetDialogs().askYesNo ("Overwrite Wide ?"); },
          "Yes",
          1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        bool onTop = false, askedAbove = false;
        AtThePrompt user ([&] (juce::AlertWindow& prompt)
                          {
                              onTop = prompt.isAlwaysOnTop();
                              askedAbove = WindowStacking::asksToStayAbove (prompt);
                              click (prompt, c.button); });

        const auto result = c.ask();

        ASSERT_TRUE (user.acted);
        EXPECT_TRUE (onTop);
        EXPECT_TRUE (askedAbove);
        EXPECT_EQ (result, c.result);
    }
}
} // namespace
