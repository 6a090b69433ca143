// The module's resources as data: the string table, dialog templates, icons and the module
// definition, written in resources/ as tables that read like a resource script, and registered
// with the platform when the module starts.
#pragma once

#include <span>

#include "platform/types.h"

struct StringResource {
  UINT id;
  LPCSTR text;
};

// One control of a dialog template: class ("BUTTON", "EDIT", "STATIC"), text, id, position and
// size in dialog units, and style (WS_CHILD and WS_VISIBLE included as the template gives them).
struct DialogItemTemplate {
  LPCSTR class_name;
  LPCSTR text;
  INT id;
  INT x, y, cx, cy;
  DWORD style;
};

struct DialogTemplate {
  WORD id;
  DWORD style;
  INT x, y, cx, cy;  // dialog units
  LPCSTR caption;
  INT font_points;   // with DS_SETFONT
  LPCSTR font_face;
  std::span<const DialogItemTemplate> items;
};

// A 16-colour icon: 16 colours and one row of hexadecimal colour indices per pixel row
// ('0' to 'F'; '.' is transparent).
struct IconResource {
  WORD id;
  INT width, height;
  COLORREF colours[16];
  std::span<const LPCSTR> rows;
};

struct ModuleDefinition {
  LPCSTR name;                      // module name
  LPCSTR description;               // module description
  std::span<const LPCSTR> exports;  // exported procedures, by name
  UINT heap_size;
  UINT stack_size;
};

struct ModuleResources {
  ModuleDefinition module;
  std::span<const StringResource> strings;
  std::span<const DialogTemplate> dialogs;
  std::span<const IconResource> icons;
};

// Registers a module's resources and gives its instance handle (non-zero).
HINSTANCE RegisterModule(const ModuleResources& resources);
// The resources of a registered module, or null.
const ModuleResources* FindModule(HINSTANCE instance);
