// Titles in the catalogue's 8-bit character set (code page 1252), from texts in UTF-8.
#pragma once

#include <string>
#include <string_view>

// `utf8` in the 8-bit set: every letter the set holds as itself ("Zürich", "Straße", accents
// written as combining marks joined to their letter first); each run of letters it lacks
// spelt in plain Latin letters by ICU's "Any-Latin; Latin-ASCII" transliteration ("Москва"
// "Moskva", "東京" "dong jing"); what has no Latin spelling as its closest plain letter, else
// '?'.
// A byte that is not valid UTF-8 is taken as an 8-bit character.
std::string AnsiTitle(std::string_view utf8);
