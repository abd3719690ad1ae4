// libfdt includes this header. The files of it that the image uses need nothing from it.
#pragma once
