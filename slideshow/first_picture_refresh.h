// Keeps the picture cache (codec/picture_cache.h) holding the unpack of the catalogue's first
// picture, so that the next saver shows it without unpacking it first.
#pragma once

#include <memory>

#include "codec/prepared_unpack.h"

// Reads the catalogue's first picture and its path now, then, on a thread of the lowest
// priority, unpacks it into the cache unless the cache holds it as the file is now. Refreshes
// run one after another, none waited for by the caller; the module's end waits for the last.
void RefreshFirstPictureCache();

// The unpack the saver's first tick took, when it was made now and not taken from the cache:
// kept as the cache's entry the same way, so that a saver ended by a signal (as hosts end
// their savers) still leaves its first picture for the next one.
void KeepFirstPictureUnpack(std::unique_ptr<PreparedUnpack> unpack);

// Waits for the refresh that runs, if any.
void FinishFirstPictureCacheRefresh();
