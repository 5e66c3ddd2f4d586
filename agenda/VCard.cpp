/*
 * Turns vCard bytes into Contact records and back. On the way in, read() has contentLines() join
 * split lines, parseLine() cut each one into a Property, and readProperty() decode it into the
 * contact of the open card; a card joins the result at its END line, and an error anywhere empties
 * the result. On the way out, write() passes each contact through one Writer, whose output grows
 * in a single byte array, and each of its lines goes through fold(). escape() and components() are
 * counterparts and must change together.
 */
#include "VCard.h"

#include "ImportSummary.h"
#include "Windows1252.h"

#include <QStringList>

namespace VCard {

namespace {

// One content line taken apart. An empty name means that no colon was found or that nothing stood
// before it; read() refuses such a line inside a card.
struct Property {
    QByteArray name;              // upper case, group removed
    QList<QByteArray> types;      // TYPE values and 2.1's bare parameters, upper case
    QByteArray encoding, charset; // upper case
    QByteArray value;             // raw bytes, still escaped
    QByteArray valueType;         // VALUE=, upper case
    QByteArray mediaType;         // 4.0 MEDIATYPE
};

// Searches just the part before the first colon, so the same word inside a value does not count.
bool isQuotedPrintable(const QByteArray& line) {
    const int colon = line.indexOf(':');
    return colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE");
}

// The file's content lines: folded lines joined, and quoted-printable values
// ending in a soft line break ("=") joined with the next line.
QList<QPair<QByteArray, int>> contentLines(const QByteArray& data) {
    // Each entry keeps the number of the physical line it began on, counted from 1, for the
    // messages of read().
    QList<QPair<QByteArray, int>> lines;
    bool softBreak = false;
    int number = 0;
    for (QByteArray raw : data.split('\n')) {
        ++number;
        if (raw.endsWith('\r'))
            raw.chop(1);
        // Tested before folding: after a soft break the next line is joined whole, and a space at
        // its start belongs to the text. The flag is only set once a line exists, so last() is
        // valid here.
        if (softBreak) {
            lines.last().first.chop(1);
            lines.last().first += raw;
        } else if (!lines.isEmpty() && !raw.isEmpty() && (raw[0] == ' ' || raw[0] == '\t')) {
            // Only one blank marks the fold: "NOTE:ab" followed by a line of two spaces and "cd"
            // gives "NOTE:ab cd".
            lines.last().first += raw.mid(1);
        } else {
            lines.append({raw, number});
        }
        // Worked out again after each join, so a value may run over many lines. The encoding is
        // checked too because base64 data may also end in "=".
        softBreak = isQuotedPrintable(lines.last().first) && lines.last().first.endsWith('=');
    }
    return lines;
}

// The quotes themselves are dropped, and the list has at least one part even for empty text, which
// parseLine() relies on when it takes the first. With ";" as separator, TEL;X="a;b" gives TEL and
// X=a;b.
QList<QByteArray> splitOutsideQuotes(const QByteArray& text, char separator) {
    QList<QByteArray> parts{QByteArray()};
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (c == separator && !quoted)
            parts.append(QByteArray());
        else
            parts.last() += c;
    }
    return parts;
}

// The first colon outside quotes ends the head. "item1.tel;cell:123" becomes name TEL, types CELL
// and value 123. A line without such a colon comes back with an empty name.
Property parseLine(const QByteArray& line) {
    Property p;
    int colon = -1;
    bool quoted = false;
    for (int i = 0; i < line.size() && colon < 0; ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            colon = i;
    }
    if (colon < 0)
        return p;
    p.value = line.mid(colon + 1);
    QList<QByteArray> head = splitOutsideQuotes(line.left(colon), ';');
    p.name = head.takeFirst().trimmed().toUpper();
    // Without a dot lastIndexOf() gives -1, so mid(0) keeps the whole name.
    p.name = p.name.mid(p.name.lastIndexOf('.') + 1);
    for (const QByteArray& parameter : head) {
        const int equals = parameter.indexOf('=');
        const QByteArray key =
            (equals < 0 ? parameter : parameter.left(equals)).trimmed().toUpper();
        QByteArray value = equals < 0 ? QByteArray() : parameter.mid(equals + 1).trimmed();
        if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        // A bare parameter is either an encoding or a type: "PHOTO;JPEG;BASE64" gives type JPEG
        // and encoding BASE64.
        if (equals < 0) {
            if (key == "QUOTED-PRINTABLE" || key == "BASE64")
                p.encoding = key;
            else
                p.types << key;
        } else if (key == "TYPE") {
            // Types add up over a comma list and over repeated TYPE parameters.
            for (const QByteArray& type : value.split(','))
                p.types << type.trimmed().toUpper();
        } else if (key == "ENCODING") {
            p.encoding = value.toUpper();
        } else if (key == "CHARSET") {
            p.charset = value.toUpper();
        } else if (key == "VALUE") {
            p.valueType = value.toUpper();
        } else if (key == "MEDIATYPE") {
            p.mediaType = value.toLower();
        }
    }
    return p;
}

// Gives bytes, not characters: "=C3=A9" becomes the two bytes C3 A9, which decodeText() then reads
// in the property's charset. An "=" whose next two characters do not read as a hexadecimal number
// stays in the text.
QByteArray decodeQuotedPrintable(const QByteArray& value) {
    QByteArray out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size()) {
            bool ok = false;
            const int byte = value.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += char(byte);
                i += 2;
                continue;
            }
        }
        if (value[i] == '=' && i == value.size() - 1)
            break; // a last soft break
        out += value[i];
    }
    return out;
}

// Compares with upper-case names, as parseLine() stores them. A property that names no charset is
// read as UTF-8.
QString decodeText(const QByteArray& bytes, const QByteArray& charset) {
    if (charset == "ISO-8859-1" || charset == "LATIN1")
        return QString::fromLatin1(bytes);
    if (charset.isEmpty() || charset == "UTF-8")
        return QString::fromUtf8(bytes);
    // Windows-1252, and any other 8-bit set as its closest common neighbour.
    return QString::fromStdString(
        encoding::toUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

// The value's components split at unescaped ";" and unescaped.
QStringList components(const QString& value) {
    // Splitting and unescaping share one pass, because once unescaped a "\;" could not be told
    // from a separator: "a\;b;c" gives "a;b" and "c". A lone backslash at the very end is kept.
    QStringList parts{QString()};
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            parts.last() += (next == QLatin1Char('n') || next == QLatin1Char('N'))
                                ? QChar(QLatin1Char('\n'))
                                : next;
        } else if (c == QLatin1Char(';')) {
            parts.append(QString());
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

// A missing component counts as empty, so a short N or ADR needs no check by the caller.
QString part(const QStringList& parts, int index) {
    return index < parts.size() ? parts.at(index).trimmed() : QString();
}

// Quoted-printable encodes bytes, so it is undone before the charset is applied. The result is
// still escaped; components() is the next step.
QString textOf(const Property& p) {
    QByteArray bytes = p.encoding == "QUOTED-PRINTABLE" ? decodeQuotedPrintable(p.value) : p.value;
    return decodeText(bytes, p.charset);
}

// An empty first value does not block a later one, since only the field's content is tested.
void setOnce(QString& field, const QString& value) {
    if (field.isEmpty())
        field = value.trimmed();
}

void readPhoto(Contact& contact, const Property& p) {
    // A picture refused for its size also counts as the first one, so a later PHOTO does not
    // replace it.
    if (!contact.photo.isEmpty() || contact.photoTooLarge)
        return;
    QByteArray data;
    QByteArray type;
    // For "data:image/png;base64,AAAA" the header is "image/png;base64" and the type "image/png".
    // A URI that is not base64 leaves the contact without a photo.
    if (p.value.startsWith("data:")) {
        const int comma = p.value.indexOf(',');
        const QByteArray header = p.value.mid(5, comma - 5);
        if (comma < 0 || !header.endsWith(";base64"))
            return;
        type = header.left(header.indexOf(';'));
        data = p.value.mid(comma + 1);
    } else if (p.encoding == "B" || p.encoding == "BASE64") {
        data = p.value;
        for (const QByteArray& t : p.types)
            if (!t.isEmpty())
                type = t;
    } else {
        return; // a link to a picture elsewhere is not fetched
    }
    // Measured before decoding: four base64 characters carry three bytes, so data of 1398104
    // characters (349526 groups, 1048578 bytes) is the first to be refused. Dividing first keeps
    // the product from overflowing.
    if (data.size() / 4 * 3 > MaxPhotoBytes) {
        contact.photoTooLarge = true;
        return;
    }
    contact.photo = QByteArray::fromBase64(data.simplified().replace(' ', QByteArray()));
    type = type.toLower();
    // "image/png" becomes "png"; a type without a slash, such as "jpeg", is kept whole.
    contact.photoType = QString::fromLatin1(type.mid(type.lastIndexOf('/') + 1));
}

void readProperty(Contact& c, const Property& p) {
    if (p.name == "PHOTO") {
        readPhoto(c, p);
        return;
    }
    // Done after the PHOTO branch, so picture data never goes through text decoding.
    const QString value = textOf(p);
    if (p.name == "N") {
        const QStringList parts = components(value);
        setOnce(c.lastName, part(parts, 0));
        setOnce(c.firstName, part(parts, 1));
    } else if (p.name == "FN") {
        // FN has no components; the split is there for its unescaping, and the join puts back
        // semicolons that stood unescaped.
        setOnce(c.formattedName, components(value).join(QLatin1Char(';')).simplified());
    } else if (p.name == "ORG") {
        setOnce(c.company, part(components(value), 0));
    } else if (p.name == "ADR" && c.address.isEmpty() && c.city.isEmpty()) {
        // Components go by position: 1 and 2 form the street, 3 is the city, 5 the postal code and
        // 6 the country; the post office box (0) and region (4) are not kept. As long as address
        // and city are both empty, a later ADR overwrites the earlier one.
        const QStringList parts = components(value);
        QStringList street;
        for (int i : {1, 2})
            if (!part(parts, i).isEmpty())
                street << part(parts, i).split(QLatin1Char('\n')).join(QStringLiteral(", "));
        c.address = street.join(QStringLiteral(", "));
        c.city = part(parts, 3);
        c.postalCode = part(parts, 5);
        c.country = part(parts, 6);
    } else if (p.name == "TEL") {
        if (p.types.contains("FAX") || p.types.contains("PAGER"))
            return;
        QString number = components(value).join(QLatin1Char(';'));
        if (number.startsWith(QLatin1String("tel:")))
            number = number.mid(4);
        // A number without the CELL type goes to the telephone field, whatever its other types.
        setOnce(p.types.contains("CELL") ? c.cellular : c.telephone, number);
    } else if (p.name == "EMAIL") {
        setOnce(c.email, components(value).join(QLatin1Char(';')));
    } else if (p.name == "URL") {
        setOnce(c.webPage, components(value).join(QLatin1Char(';')));
    } else if (p.name == "NOTE") {
        QString memo = components(value).join(QLatin1Char(';'));
        setOnce(c.memo, memo.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
}

// A card with a formatted name only: its last word is taken as the last name.
void nameFromFormattedName(Contact& c) {
    if (!c.lastName.isEmpty() || !c.firstName.isEmpty())
        return;
    // "Anna Maria Berg" gives last name "Berg" and first name "Anna Maria". With a single word the
    // index is -1, so the whole text becomes the last name.
    const int space = c.formattedName.lastIndexOf(QLatin1Char(' '));
    c.lastName = c.formattedName.mid(space + 1);
    c.firstName = space < 0 ? QString() : c.formattedName.left(space);
}

} // namespace

ReadResult read(const QByteArray& data) {
    ReadResult result;
    if (data.trimmed().isEmpty()) {
        result.error = QStringLiteral("the file is empty");
        return result;
    }
    // Must come before contentLines(), which splits at line feeds and would see such a file as one
    // long line.
    if (endsLinesInCarriageReturnAlone(data)) {
        result.error = QStringLiteral("its lines end in a carriage return alone (CR); vCard "
                                      "files end their lines in CR LF");
        return result;
    }
    bool inCard = false;
    int cardLine = 0;
    Contact contact;
    for (const auto& [line, number] : contentLines(data)) {
        if (line.trimmed().isEmpty())
            continue;
        const Property p = parseLine(line);
        // Only for recognising BEGIN and END in any letter case; readProperty() works on the
        // untouched value.
        const QByteArray value = p.value.trimmed().toUpper();
        if (p.name == "BEGIN" && value == "VCARD") {
            if (inCard) {
                result.error =
                    QStringLiteral("the card begun on line %1 has no END:VCARD").arg(cardLine);
                break;
            }
            inCard = true;
            cardLine = number;
            contact = Contact();
        } else if (!inCard) {
            result.error = QStringLiteral("line %1 is not inside a card (BEGIN:VCARD ... "
                                          "END:VCARD): it is not a vCard file")
                               .arg(number);
            break;
        } else if (p.name == "END" && value == "VCARD") {
            inCard = false;
            // Waits for the end of the card because FN may come before or after N.
            nameFromFormattedName(contact);
            result.contacts.append(contact);
        } else if (p.name.isEmpty()) {
            result.error = QStringLiteral("line %1 is not a vCard line: \"%2\"")
                               .arg(number)
                               .arg(QString::fromUtf8(line.left(60)));
            break;
        } else {
            readProperty(contact, p);
        }
    }
    // An error found in the loop is kept, as it tells more than the missing end.
    if (result.error.isEmpty() && inCard)
        result.error = QStringLiteral("the file ends inside the card begun on line %1 (no "
                                      "END:VCARD): it is cut off or incomplete")
                           .arg(cardLine);
    // All or nothing: two whole cards followed by a broken one give no contacts.
    if (!result.error.isEmpty())
        result.contacts.clear();
    return result;
}

// --- writing --------------------------------------------------------------------------

QString escape(const QString& value) {
    // A CR LF pair, a lone CR and a lone LF each become one "\n", so a text with mixed line ends
    // does not gain blank lines.
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            out += QLatin1String("\\n");
            if (i + 1 < value.size() && value[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray fold(const QByteArray& line) {
    QByteArray out;
    out.reserve(line.size() + line.size() / 37 + 2);
    int start = 0;
    int room = 75; // the first line holds 75 octets, the others a space and 74
    while (line.size() - start > room) {
        int end = start + room;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character sits at
        // indexes 74 and 75, end steps back from 75 to 74 and the whole character moves to the
        // next line. The input must be valid UTF-8 for end to stay past start.
        while (end > start && (uchar(line[end]) & 0xC0) == 0x80)
            --end; // never between the bytes of one character
        out += line.mid(start, end - start);
        out += "\r\n ";
        start = end;
        room = 74;
    }
    out += line.mid(start);
    out += "\r\n";
    return out;
}

namespace {

// text() and structured() escape their values and leave out empty ones; raw() writes what it gets,
// so its caller must have escaped and encoded the value.
class Writer {
public:
    explicit Writer(Version version) : version(version) {}
    void text(const char* name, const QString& value) {
        if (!value.isEmpty())
            raw(name, escape(value).toUtf8());
    }
    void structured(const char* name, const QStringList& parts) {
        QStringList escaped;
        // Each part is escaped before the join, so a ";" within a street is not taken for a
        // separator.
        for (const QString& p : parts)
            escaped << escape(p);
        if (!escaped.join(QString()).isEmpty())
            raw(name, escaped.join(QLatin1Char(';')).toUtf8());
    }
    void raw(const char* name, const QByteArray& value) {
        out += fold(QByteArray(name) + ':' + value);
    }
    void photo(const Contact& c) {
        if (c.photo.isEmpty())
            return;
        const QByteArray type = c.photoType.isEmpty() ? QByteArray("jpeg") : c.photoType.toLatin1();
        // Both forms go through raw(): escaping would break the ";" and "," of the data: URI.
        if (version == Version::V4)
            raw("PHOTO", "data:image/" + type + ";base64," + c.photo.toBase64());
        else
            raw("PHOTO;ENCODING=b;TYPE=" + type.toUpper(), c.photo.toBase64());
    }
    QByteArray out;
    Version version;
};

} // namespace

QByteArray write(const QVector<Contact>& contacts, Version version) {
    Writer w(version);
    const bool v4 = version == Version::V4;
    for (const Contact& c : contacts) {
        w.raw("BEGIN", "VCARD");
        w.raw("VERSION", v4 ? "4.0" : "3.0");
        const QString formatted = QStringList{c.firstName, c.lastName}.join(QLatin1Char(' '));
        // FN and N use raw() so that they are written even when empty. Trimming removes the space
        // left when one of the names is missing.
        w.raw("FN", escape(formatted.trimmed()).toUtf8());
        w.raw("N",
              (escape(c.lastName) + QLatin1Char(';') + escape(c.firstName) + QStringLiteral(";;;"))
                  .toUtf8());
        w.text("ORG", c.company);
        // Seven parts in the positions readProperty() reads back: address 2, city 3, postal code
        // 5, country 6.
        w.structured(v4 ? "ADR;TYPE=home" : "ADR;TYPE=HOME",
                     {QString(), QString(), c.address, c.city, QString(), c.postalCode, c.country});
        w.text(v4 ? "TEL;TYPE=voice" : "TEL;TYPE=VOICE", c.telephone);
        w.text(v4 ? "TEL;TYPE=cell" : "TEL;TYPE=CELL", c.cellular);
        w.text(v4 ? "EMAIL" : "EMAIL;TYPE=INTERNET", c.email);
        if (!c.webPage.isEmpty())
            w.raw("URL", c.webPage.toUtf8()); // a URI: not escaped
        w.text("NOTE", c.memo);
        w.photo(c);
        w.raw("END", "VCARD");
    }
    return w.out;
}

} // namespace VCard
