// The graphics layer: geometry, colours, regions, surfaces, device contexts and the
// drawing primitives, fonts, the canvas and its objects, bitmaps, pictures, image
// lists, codecs and resources.
#pragma once

#include "vcl/graphics/Codecs.h"
#include "vcl/graphics/Colors.h"
#include "vcl/graphics/Fonts.h"
#include "vcl/graphics/Gdi.h"
#include "vcl/graphics/GdiRecorder.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/GraphicsErrors.h"
#include "vcl/graphics/ImgList.h"
#include "vcl/graphics/Region.h"
#include "vcl/graphics/Resources.h"
#include "vcl/graphics/Surface.h"
#include "vcl/graphics/Types.h"
