#pragma once

#include <Gui/Interfaces/Export.h>

#include <cstdint>

namespace Quillon::Gui {

/// Receives what the user does on the playback control panel (the transport
/// buttons, the position bar and the volume control). The panel does not own
/// its observers; an observer may be deleted through this interface.
class GUIINT_EXPORT IPlaybackControlPanelEventObserver {
public:
    /// Sets the object up as an instance of the interface; there is no state.
    IPlaybackControlPanelEventObserver() = default;
    /// Copies nothing: the interface holds no state.
    IPlaybackControlPanelEventObserver(const IPlaybackControlPanelEventObserver&) = default;
    /// Assigns nothing (the interface holds no state); returns this object.
    IPlaybackControlPanelEventObserver& operator=(const IPlaybackControlPanelEventObserver&) = default;

    /// @name Operations, in the order of their virtual slots
    /// @{

    /// Play was pressed: start, or resume after a pause.
    virtual void OnPlay() = 0;
    /// Pause was pressed.
    virtual void OnPause() = 0;
    /// Stop was pressed: playback ends and the position returns to the start.
    virtual void OnStop() = 0;
    /// Next was pressed: go to the next item of the playlist.
    virtual void OnNext() = 0;
    /// Previous was pressed: go to the previous item of the playlist.
    virtual void OnPrevious() = 0;
    /// The user moved the position bar to `positionMs` milliseconds from the start.
    virtual void OnSeek(std::int64_t positionMs) = 0;
    /// The volume control now stands at `volume`, from 0 (silent) to 100.
    virtual void OnVolumeChanged(int volume) = 0;
    /// Mute was switched on or off.
    virtual void OnMuteChanged(bool muted) = 0;
    /// The repeat mode changed: 0 off, 1 the current item, 2 the whole playlist.
    virtual void OnRepeatModeChanged(int mode) = 0;
    /// @}

    /// Destroys the observer. Declared after the operations, so it takes the last slot.
    virtual ~IPlaybackControlPanelEventObserver();
};

} // namespace Quillon::Gui
