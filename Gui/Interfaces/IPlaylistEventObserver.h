#pragma once

#include <Gui/Interfaces/Export.h>

namespace Quillon::Gui {

/// Receives the edits of a playlist. Positions are zero-based indices into the
/// playlist as it is after the edit being reported. The playlist does not own
/// its observers, and holding an observer does not allow deleting it: the
/// destructor is protected.
class GUIINT_EXPORT IPlaylistEventObserver {
public:
    /// Sets the object up as an instance of the interface; there is no state.
    IPlaylistEventObserver() = default;
    /// Copies nothing: the interface holds no state.
    IPlaylistEventObserver(const IPlaylistEventObserver&) = default;
    /// Assigns nothing (the interface holds no state); returns this object.
    IPlaylistEventObserver& operator=(const IPlaylistEventObserver&) = default;

    /// @name Operations, in the order of their virtual slots
    /// @{

    /// `count` items were inserted, the first of them at `firstIndex`.
    virtual void OnItemsInserted(int firstIndex, int count) = 0;
    /// `count` items that began at `firstIndex` were removed.
    virtual void OnItemsRemoved(int firstIndex, int count) = 0;
    /// The item at `fromIndex` now stands at `toIndex`.
    virtual void OnItemMoved(int fromIndex, int toIndex) = 0;
    /// The title, duration or another detail of the item at `index` changed.
    virtual void OnItemChanged(int index) = 0;
    /// Every item was removed.
    virtual void OnCleared() = 0;
    /// The items were reordered as a whole; any index held before is stale.
    virtual void OnSorted() = 0;
    /// The set of selected items changed.
    virtual void OnSelectionChanged() = 0;
    /// The item to play is now the one at `index`; -1 when there is none.
    virtual void OnCurrentItemChanged(int index) = 0;
    /// A batch of edits begins; an observer may defer its work until OnEndUpdate.
    virtual void OnBeginUpdate() = 0;
    /// The batch begun by OnBeginUpdate is complete.
    virtual void OnEndUpdate() = 0;
    /// @}

protected:
    /// Destroys the observer. Declared after the operations, so it takes the last slot.
    virtual ~IPlaylistEventObserver();
};

} // namespace Quillon::Gui
