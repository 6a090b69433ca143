// The unpack of the picture the next tick will load, done on a worker thread while the current
// picture shows, so that the tick itself only writes the result out (UnpackPictureFile checks
// that the file is still the one unpacked, and otherwise unpacks it itself). At most one
// picture is prepared besides the one on the screen. The worker uses a codec state of its own;
// everything it touches is its own until the result is taken.
#pragma once

#include <memory>

#include "codec/prepared_unpack.h"

// Starts unpacking the picture file at picture_path (the system's path form), after waiting
// for and dropping any earlier preparation. Nothing happens while preparation is off. A
// preparation that fails (no memory for it, no thread) is none, and throws nothing, here or
// when it is taken: the tick then unpacks the picture itself.
void PreparePictureFile(const char* picture_path);

// Waits for the preparation, if any, and hands it over; null when there is none.
std::unique_ptr<PreparedUnpack> TakePreparedPicture();

// Calls the preparation off, if there is one, waits the moment it takes to stop, and drops it.
void DropPreparedPicture();

// On unless turned off; off, nothing is prepared and every tick unpacks its picture itself.
void SetPicturePreparation(bool enabled);
