#pragma once

#include <QPixmap>

// The product logo: a sheet of paper with written lines and a quill, drawn at any size.
QPixmap quilloLogo(int size);
