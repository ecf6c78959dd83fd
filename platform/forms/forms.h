#pragma once
// Everything a window needs: forms, the intrinsic controls, control arrays, menus,
// picture boxes, user controls, the toolbar and image list, pictures, the printer, the screen.

#include <forms/canvas.h>
#include <forms/controlarray.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/menu.h>
#include <forms/picture.h>
#include <forms/printer.h>
#include <forms/screen.h>
#include <forms/toolbar.h>
#include <forms/twips.h>
#include <forms/usercontrol.h>
