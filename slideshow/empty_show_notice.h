// A word on standard error for the person who started a saver that has nothing to show.
#pragma once

// When the catalogue's name list (PictureNames) holds no name: says on standard error which
// catalogue lists no pictures and how to make a show; the screen stays black.
void SayWhenTheShowIsEmpty();
