// Keeps the picture cache (codec/picture_cache.h) holding the unpack of the catalogue's first
// picture, so that the next saver shows it without unpacking it first.
#pragma once

// Reads the catalogue's first picture and its path now, then, on a thread of the lowest
// priority, unpacks it into the cache unless the cache holds it as the file is now. At most one
// refresh runs: a second call waits for the first. The module's end waits for the last.
void RefreshFirstPictureCache();

// Waits for the refresh that runs, if any.
void FinishFirstPictureCacheRefresh();
