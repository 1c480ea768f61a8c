#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// Keeps an editor at a size its constrainer allows, whoever sizes it: a restored state and a host
// that resizes its window without checking the size first can both give one off the ratio or the
// limits. The editor then takes the size that JUCE's VST3 view answers to the host's size check for
// the same box, and asks the host's window for it the way a drag of its corner does.
class SizeSettler : private juce::Timer
{
public:
    explicit SizeSettler (juce::AudioProcessorEditor& editor);
    ~SizeSettler() override;

    // From the editor's resized(): true when the size was off and the editor has just been given
    // the settled one, which runs resized() again.
    bool settle();

private:
    void timerCallback() override;
    bool answersLastRequest (juce::Rectangle<int> offered) const;

    // The requests one size from the user may cost: a window the window manager holds maximised
    // offers its own size back after every request it follows.
    static constexpr int requestsPerUsersSize = 8;

    // A host that rounds the size it is asked for answers within this many pixels of it.
    static constexpr int answerSlack = 4;

    // The editor asks once the host's offers have paused this long. During a drag of its border,
    // Ardour's window under openbox follows a request, then offers the pointer's size again from
    // events queued before it, and then the size it followed; asked at once, it repeated that up to
    // 10 times at one point of the drag.
    static constexpr int quietMilliseconds = 25;

    // The sizes offered since the user last gave one on the ratio, the newest this many: a host
    // would have to go round more sizes than these, each away from what it was asked, to keep the
    // exchange going.
    static constexpr size_t maxOfferedSizes = 64;

    juce::AudioProcessorEditor& editor;
    std::vector<juce::Rectangle<int>> offeredSizes;
    juce::Rectangle<int> lastRequest;
    int requestsLeft = 0;
    bool settingOwnSize = false;
};
