// The platform layer in one include: every public header of vcl/, lowest layer first.
#pragma once

#include "vcl/rtl/rtl.h"

#include "vcl/classes/Classes.h"
#include "vcl/classes/Filer.h"
#include "vcl/classes/FormText.h"
#include "vcl/classes/Streams.h"
#include "vcl/classes/StringList.h"
#include "vcl/classes/TypInfo.h"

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

#include "vcl/win/win.h"

#include "vcl/hosts/InputScript.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/hosts/SdlHost.h"

#include "vcl/controls/Buttons.h"
#include "vcl/controls/ComCtrls.h"
#include "vcl/controls/Controls.h"
#include "vcl/controls/Dialogs.h"
#include "vcl/controls/Forms.h"
#include "vcl/controls/Menus.h"
#include "vcl/controls/StdCtrls.h"

#include "vcl/db/DB.h"

#include "vcl/grids/DBGridColumns.h"
#include "vcl/grids/DBGrids.h"
#include "vcl/grids/GridAxis.h"
#include "vcl/grids/GridDataLink.h"
#include "vcl/grids/Grids.h"
#include "vcl/grids/InplaceEdit.h"
#include "vcl/grids/PopupDataList.h"

#include "vcl/designer/Designer.h"
