-- The tables of an agenda file (".adr", an SQLite database). The program reaches
-- the columns by their position, so their order must not change.
--
-- Value forms: dates are text "yyyy-MM-dd", times of day text "HH:mm:ss",
-- yes/no values the integers 1 and 0. Empty boxes are stored as NULL.

-- One row per event occurrence; a repeated event is one row per date.
CREATE TABLE tblCal (
    id INTEGER PRIMARY KEY,
    datum TEXT,
    tid TEXT,
    description TEXT,
    memo TEXT,
    alert INTEGER,
    sound TEXT
);
-- The day query: one day's rows sorted by time.
CREATE INDEX idxCalDatumTid ON tblCal (datum, tid);

-- One row per contact ("post").
CREATE TABLE tblPhonebook (
    id INTEGER PRIMARY KEY,
    LastName TEXT,
    FirstName TEXT,
    Company TEXT,
    Address TEXT,
    PostalCode TEXT,
    City TEXT,
    Country TEXT,
    Telephone TEXT,
    Cellular TEXT,
    Email TEXT,
    WebPage TEXT,
    Photo TEXT,
    Memo TEXT
);
-- The book's order.
CREATE INDEX idxPhonebookLastName ON tblPhonebook (LastName);
