#pragma once

class QImage;

// The agenda program's icon, drawn in code: a green book with a calendar page.
// The build saves it as BOOK02.ICO; the program draws it when that file is missing.
namespace AgendaIcon {
QImage draw(int size);
}
