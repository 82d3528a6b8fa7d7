#include "data/database.h"
#include "data/dialect.h"
#include "data/distincttexts.h"
#include "data/migration.h"
#include "data/rowcursor.h"
#include "data/schema.h"
#include "data/textcolumns.h"
#include "dbrows.h"
#include "invoices/invoicestore.h"
#include "quotes/quotestore.h"
#include "registry/customerstore.h"
#include "shell/appstate.h"
#include "shell/companystore.h"
#include "warehouse/warehousestore.h"
#include "workdir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <chrono>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

void run(const QString& sql, const QVariantList& values = {})
{
    EXPECT_FALSE(Database::exec(sql, values)) << sql.toStdString();
}

// The first column of every row, as text.
QStringList column(const QString& sql, const QVariantList& values = {})
{
    QStringList out;
    auto q = Database::select(sql, values);
    if (!q) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.error().text.toStdString();
        return out;
    }
    while (q.value().next())
        out << q.value().value(0).toString();
    return out;
}

TEST(Database, CreatesTheTablesPrivatelyWithTheirDefaults)
{
    TestWorkDir dir;
    for (const QString& table : Schema::tableNames())
        EXPECT_TRUE(hasTable(table)) << table.toStdString();
    if (!TestWorkDir::onServer()) {
        const auto perms = QFile::permissions(dir.path(Database::kRelativePath));
        EXPECT_TRUE(perms & QFileDevice::ReadOwner);
        EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    }
    run("INSERT INTO Anagrafica (Nome, Città) VALUES (?, ?)", {"L'OFFICINA", "Forlì"});
    EXPECT_EQ(column("SELECT Id || ' ' || Valid || ' ' || Città FROM Anagrafica"), QStringList{"1 1 Forlì"});
}

TEST(TextColumns, EveryStoreCutsWhatItWritesAndWhatItChecksAsTheBoxShowsIt)
{
    TestWorkDir dir;
    EXPECT_EQ(TextColumns::fit(u"ab🔩"_s, 3), u"ab"_s); // never half a character
    EXPECT_TRUE(TextColumns::fit(QString(), 5).isNull());
    // Each table's texts, first added then changed, with texts longer than any column.
    for (const QChar c : {u'x', u'y'}) {
        const QString t(300, c);
        SCOPED_TRACE(QString(c).toStdString());
        if (c == u'x') {
            ASSERT_TRUE(CustomerStore::insert({0, t, t, t, t, t, t, t, t, t}));
            ASSERT_TRUE(WarehouseStore::insertCategory(t));
            ASSERT_TRUE(WarehouseStore::addItem({0, 1, t, t, Decimal(1)}));
            Invoice inv{u"1/26"_s, 1, {}, QDate(2026, 1, 2), Decimal(1), 22, t, false, false, {{1, t, {}, {}}}};
            ASSERT_FALSE(InvoiceStore::issue(inv));
        } else {
            ASSERT_TRUE(CustomerStore::update({1, t, t, t, t, t, t, t, t, t}).value());
            ASSERT_FALSE(WarehouseStore::renameCategory(1, t));
            ASSERT_TRUE(WarehouseStore::saveItem({1, 1, t, t, Decimal(1)}));
            ASSERT_TRUE(InvoiceStore::saveRow(u"1/26"_s, {1, t, {}, {}}, Decimal(1)));
            ASSERT_TRUE(InvoiceStore::saveRow(u"1/26"_s, {2, t, {}, {}}, Decimal(1)));
            Invoice h{u"1/26"_s, 1, {}, QDate(2026, 1, 2), Decimal(1), 22, t, false, false, {}};
            ASSERT_TRUE(InvoiceStore::saveHeader(h));
        }
        ASSERT_FALSE(CompanyStore::save({t, t, t, t, t}));
        const QString lengths =
            QStringList{dbRows(u"SELECT length(Nome), length(Ragione), length(Ragione2), length(Piva), length(Cf), "
                               "length(Indirizzo), length(Cap), length(Città), length(Prov) FROM Anagrafica"_s),
                        dbRows(u"SELECT length(Nome) FROM Categorie"_s),
                        dbRows(u"SELECT length(Descrizione), length(Um) FROM Magazzino"_s),
                        dbRows(u"SELECT length(Note) FROM Fatture"_s),
                        dbRows(u"SELECT length(Descrizione) FROM ContFatt ORDER BY Ord"_s),
                        dbRows(u"SELECT length(Riga1), length(Riga5) FROM Azienda"_s)}
                .join(u' ')
                .replace(u'|', u',')
                .replace(u'\n', u',');
        EXPECT_EQ(lengths, c == u'x' ? u"50,100,100,50,50,100,10,30,2 30 100,255 255 255 100,100"_s
                                     : u"50,100,100,50,50,100,10,30,2 30 100,255 255 255,255 100,100"_s);
        EXPECT_EQ(column("SELECT Nome FROM Anagrafica"), QStringList{QString(50, c)});
        // The duplicate checks compare the cut text, as the save would store it.
        EXPECT_TRUE(CustomerStore::nameTaken(t, 0).value());
        EXPECT_TRUE(WarehouseStore::categoryNameInUse(t).value());
        EXPECT_TRUE(WarehouseStore::descriptionInUse(t, 0).value());
    }
    // Notes keep CR LF breaks; each counts two characters of the limit.
    EXPECT_EQ(TextColumns::storedLines(u"uno\ndue\r\ntre"_s), u"uno\r\ndue\r\ntre"_s);
    EXPECT_EQ(TextColumns::boxLines(u"uno\r\ndue\rtre"_s), u"uno\ndue\ntre"_s);
    const std::pair<QString, QString> notes[] = {{u"ab\ncd"_s, u"ab\ncd"_s},
                                                 {u"ab\ncde"_s, u"ab\ncd"_s},
                                                 {u"abcd\nz"_s, u"abcd\n"_s},
                                                 {u"abcde\nz"_s, u"abcde"_s}};
    for (const auto& [typed, kept] : notes)
        EXPECT_EQ(TextColumns::fitLines(typed, 6), kept) << typed.toStdString();
}

TEST(Database, TransactionsRollBackUnlessCommittedAndNestAsSavepoints)
{
    TestWorkDir dir;
    auto insert = [](const char* num) { run("INSERT INTO Documenti (Num) VALUES (?)", {num}); };
    {
        Transaction outer;
        insert("1/26");
        {
            Transaction dropped;
            ASSERT_TRUE(dropped.started());
            insert("2/26");
        }
        {
            Transaction kept;
            insert("3/26");
            EXPECT_FALSE(kept.commit());
        }
        EXPECT_FALSE(outer.commit());
    }
    {
        // A dropped guard takes its committed inner part with it.
        Transaction dropped;
        ASSERT_TRUE(dropped.started());
        Transaction inner;
        insert("4/26");
        EXPECT_FALSE(inner.commit());
    }
    EXPECT_EQ(column("SELECT Num FROM Documenti ORDER BY Num"), (QStringList{"1/26", "3/26"}));
}

// Values reach the table as they were given, whichever way the engine is sent them: quotes,
// backslashes, markers and casts inside texts, nulls, numbers typed by their column.
TEST(Database, BoundValuesArriveUnchangedInEveryStatementAndInRowsWrittenTogether)
{
    TestWorkDir dir;
    const struct {
        QVariant descrizione;
        QVariant qta;
    } cases[] = {
        {QStringLiteral("L'OFFICINA \\ 'x' \"y\""), 2},
        {QStringLiteral("quanti? ?, ?::text, :nome, $1"), 1.5},
        {QString(), QVariant()},
        {QStringLiteral(""), 0},
        {QStringLiteral("àèìòù € 😀"), -3.25},
    };
    // Each row as "text|quantity", null shown as such.
    const auto stored = [](const QString& num) {
        QStringList out;
        auto q = Database::select(QStringLiteral("SELECT Descrizione, Qta FROM ContDdt WHERE Num = ? ORDER BY Ord"),
                                  {num});
        if (!q) {
            ADD_FAILURE() << q.error().text.toStdString();
            return out;
        }
        QSqlQuery& r = q.value();
        while (r.next())
            out << (r.value(0).isNull() ? QStringLiteral("NULL") : r.value(0).toString()) + u'|' +
                       (r.value(1).isNull() ? QStringLiteral("NULL") : QString::number(r.value(1).toDouble()));
        return out;
    };
    QList<QVariantList> rows;
    QStringList expected;
    int ord = 0;
    for (const auto& c : cases) {
        run("INSERT INTO ContDdt (Num, Ord, Descrizione, Qta) VALUES (?, ?, ?, ?)", {"uno", ++ord, c.descrizione, c.qta});
        rows.append({"insieme", ord, c.descrizione, c.qta});
        expected << (c.descrizione.toString().isNull() ? QStringLiteral("NULL") : c.descrizione.toString()) + u'|' +
                        (c.qta.isNull() ? QStringLiteral("NULL") : QString::number(c.qta.toDouble()));
    }
    EXPECT_EQ(stored("uno"), expected);
    // More rows than one statement carries.
    for (int i = 0; i < 450; ++i)
        rows.append({"insieme", ++ord, QStringLiteral("riga %1").arg(i), i});
    EXPECT_FALSE(Database::insertRows(QStringLiteral("INSERT INTO ContDdt (Num, Ord, Descrizione, Qta) VALUES"), rows));
    const QStringList together = stored("insieme");
    ASSERT_EQ(together.size(), rows.size());
    EXPECT_EQ(together.mid(0, expected.size()), expected);
    EXPECT_EQ(together.last(), QStringLiteral("riga 449|449"));
    EXPECT_TRUE(Database::insertRows(QStringLiteral("INSERT INTO Nessuna (A) VALUES"), {{1}}));
}

// What the stores lean on: the paper-number and year functions of both engines, the fast reader's
// values and first lines, and a carried-over key counter that only ever goes up.
TEST(Database, FunctionsTheFastReaderAndCountersReadAsTheStoresExpect)
{
    TestWorkDir dir;
    const std::pair<QString, qint64> ordinals[] = {{u"10/26"_s, 10}, {u"105/26"_s, 105}, {u"0/26"_s, 0},
                                                   {u"7"_s, 7},      {u"A/26"_s, 0},    {u""_s, 0}};
    for (const auto& [num, expected] : ordinals) {
        const auto v = Database::scalar(u"SELECT ordinal(?)"_s, {num});
        ASSERT_TRUE(v) << v.error().text.toStdString();
        EXPECT_EQ(v->toLongLong(), expected) << num.toStdString();
    }
    for (const auto& [date, year] : {std::pair{u"2026-03-05"_s, 2026}, std::pair{u"1999-12-31"_s, 1999}}) {
        const auto v = Database::scalar(u"SELECT year(?)"_s, {date});
        ASSERT_TRUE(v) << v.error().text.toStdString();
        EXPECT_EQ(v->toInt(), year) << date.toStdString();
    }

    run(u"INSERT INTO ContDdt (Num, Ord, Descrizione) VALUES ('uno', 1, ?)"_s, {u"Prima riga\r\nseconda"_s});
    auto c = RowCursor::open(u"SELECT Descrizione, ?, ? IS NULL FROM ContDdt WHERE Num = ?"_s,
                             {u"a"_s, QVariant(), u"uno"_s});
    ASSERT_TRUE(c) << c.error().text.toStdString();
    RowCursor& row = c.value();
    ASSERT_TRUE(row.next());
    EXPECT_EQ(std::tuple(row.firstLine(0), row.text(1), row.integer(2)), std::tuple(u"Prima riga"_s, u"a"_s, 1));

    // Texts differing in case only are offered once, the one first by its characters.
    run(u"INSERT INTO Ddt (Num, IdAna, Data, Causale) VALUES ('1/26', 1, '2026-01-02', 'vendita'), "
        "('2/26', 1, '2026-01-03', 'Vendita'), ('3/26', 1, '2026-01-04', 'Reso')"_s);
    const auto causali = distinctTexts(u"Ddt"_s, u"Causale"_s);
    ASSERT_TRUE(causali) << causali.error().text.toStdString();
    EXPECT_EQ(causali.value(), (QStringList{u"Reso"_s, u"Vendita"_s}));

    if (!Dialect::onServer()) {
        for (int i = 0; i < 10; ++i)
            run(u"INSERT INTO Anagrafica (Nome) VALUES ('x')"_s);
        const auto next = [] {
            run(u"INSERT INTO Anagrafica (Nome) VALUES ('y')"_s);
            return column(u"SELECT max(Id) FROM Anagrafica"_s).value(0).toInt();
        };
        ASSERT_FALSE(Migration::continueCounter(u"Anagrafica"_s, u"Id"_s, 5));
        EXPECT_EQ(next(), 11);
        ASSERT_FALSE(Migration::continueCounter(u"Anagrafica"_s, u"Id"_s, 20));
        EXPECT_EQ(next(), 21);
    }
}

TEST(Database, ErrorsAreReportedWithTheirNumberAndText)
{
    TestWorkDir dir;
    const auto err = Database::exec(QStringLiteral("INSERT INTO Nessuna VALUES (1)"));
    ASSERT_TRUE(err);
    EXPECT_NE(err->number, 0);
    EXPECT_TRUE(err->text.contains(QStringLiteral("Nessuna"), Qt::CaseInsensitive)) << err->text.toStdString();
    EXPECT_TRUE(err->title().startsWith(QStringLiteral("Errore ")));
}

TEST(Database, CopiesReopenConsistentlyAndPrivately)
{
    SKIP_ON_SERVER("copie del file SQLite");
    TestWorkDir dir;
    run("INSERT INTO Azienda (Riga1) VALUES ('Copia')");
    const QString target = dir.path(QStringLiteral("copia.mdb"));
    ASSERT_FALSE(Database::copyTo(target));
    ASSERT_FALSE(Database::copyTo(target)); // a second copy replaces the first
    EXPECT_FALSE(QFile::permissions(target) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_TRUE(Database::copyTo(dir.path(QStringLiteral("manca/copia.mdb"))));
    // Never over the database itself, even named another way.
    const auto itself = Database::copyTo(dir.path(QStringLiteral("Dati/../") + Database::kRelativePath));
    ASSERT_TRUE(itself);
    EXPECT_EQ(itself->text, QStringLiteral("La copia non può sostituire il database stesso"));
    const QString proven = dir.path(QStringLiteral("provata.mdb"));
    ASSERT_FALSE(Database::copyTo(proven, Database::Copy::Proven));
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(bytes(proven), bytes(dir.path(Database::kRelativePath)));
    // With a write-ahead log the engine copies page by page and checks the copy itself.
    run("PRAGMA journal_mode=WAL");
    run("UPDATE Azienda SET Riga1 = 'Copia'");
    const QString paged = dir.path(QStringLiteral("pagine.mdb"));
    ASSERT_FALSE(Database::copyTo(paged, Database::Copy::Proven));
    run("PRAGMA journal_mode=DELETE");
    for (const QString& file : {dir.path(Database::kRelativePath), target, proven, paged}) {
        Database::close();
        ASSERT_FALSE(Database::open(file));
        EXPECT_EQ(column("SELECT Riga1 FROM Azienda"), QStringList{"Copia"});
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {file, QStringLiteral(".schema Anagrafica")});
        ASSERT_TRUE(sqlite.waitForFinished(5000));
        EXPECT_TRUE(sqlite.readAllStandardOutput().contains("Città")) << "sqlite3 cannot read " << file.toStdString();
    }
}

} // namespace


TEST(ServerDatabase, AnUnreachableServerIsNamedAndNothingIsOpened)
{
    TestWorkDir dir(false);
    // Nothing listens on port 1 of this machine.
    const DbStatus err = Database::openServer(u"postgresql://corvalisto@127.0.0.1:1/magazzino"_s);
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->number, Database::Unreachable);
    EXPECT_TRUE(err->text.startsWith(u"Impossibile collegarsi al database \"magazzino\" sul server 127.0.0.1:1"_s))
        << err->text.toStdString();
    EXPECT_FALSE(Database::isOpen());
    // A password in the address is refused before any connection.
    const DbStatus withPassword = Database::initServer(u"postgresql://corvalisto:segreta@127.0.0.1:1/magazzino"_s);
    ASSERT_TRUE(withPassword.has_value());
    EXPECT_TRUE(withPassword->text.startsWith(u"Indirizzo del database non valido"_s));
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(ServerDatabase, InitFillsOnlyAnEmptyDatabaseAndStartUpRefusesOthers)
{
    if (TestWorkDir::serverUrl().isEmpty())
        GTEST_SKIP() << "PostgreSQL non disponibile: test sul server saltato";
    TestWorkDir dir(false);
    const QString url = TestWorkDir::freshServerDatabase();
    ASSERT_FALSE(url.isEmpty());
    // An empty database is not taken for one of ours...
    DbStatus err = Database::openServer(url);
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->number, Database::Empty);
    // ...`init` fills it, once.
    ASSERT_FALSE(Database::initServer(url));
    run(u"INSERT INTO Categorie (Nome) VALUES (?)"_s, {u"Lamiere"_s});
    Database::close();
    err = Database::initServer(url);
    ASSERT_TRUE(err.has_value());
    EXPECT_TRUE(err->text.contains(u"contiene già delle tabelle"_s)) << err->text.toStdString();
    EXPECT_FALSE(Database::isOpen());
    ASSERT_FALSE(Database::openServer(url));
    EXPECT_EQ(column(u"SELECT Nome FROM Categorie"_s), QStringList{u"Lamiere"_s});
    // A table of ours without a column of ours is a foreign database, opened for nothing.
    run(u"ALTER TABLE Categorie DROP COLUMN Valid"_s);
    Database::close();
    err = Database::openServer(url);
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->number, Database::Foreign);
    EXPECT_EQ(err->text, u"Manca la colonna Valid della tabella Categorie"_s);
    EXPECT_FALSE(Database::isOpen());
}

TEST(ServerDatabase, OfTwoInitsAtOnceTheSecondFindsTheFirstsTables)
{
    if (TestWorkDir::serverUrl().isEmpty())
        GTEST_SKIP() << "PostgreSQL non disponibile: test sul server saltato";
    TestWorkDir dir(false);
    const QString url = TestWorkDir::freshServerDatabase();
    ASSERT_FALSE(url.isEmpty());
    DbStatus second;
    std::thread other;
    // The first is still filling, its tables not yet committed, when the second starts.
    const DbStatus first = Database::initServer(url, [&]() -> DbStatus {
        other = std::thread([&] {
            second = Database::initServer(url);
            Database::close();
        });
        for (int i = 0; i < 100; ++i) {
            const auto waiting = Database::scalar(
                u"SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
                "pg_backend_pid() AND wait_event_type = 'Lock'"_s);
            if (!waiting || waiting->toInt() > 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    });
    other.join();
    EXPECT_FALSE(first) << first->text.toStdString();
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(second->text.contains(u"contiene già delle tabelle"_s)) << second->text.toStdString();
}

TEST(ServerDatabase, TextsSortAsOnTheFileWhateverTheServersLanguage)
{
    if (TestWorkDir::serverUrl().isEmpty())
        GTEST_SKIP() << "PostgreSQL non disponibile: test sul server saltato";
    TestWorkDir dir(false);
    // An Italian collation that, like most servers' own, passes over punctuation: "1/26" would
    // come after "10/26".
    const QString url = TestWorkDir::freshServerDatabase(
        u"TEMPLATE template0 LOCALE_PROVIDER icu ICU_LOCALE 'it-IT-u-ka-shifted'"_s);
    ASSERT_FALSE(url.isEmpty());
    ASSERT_FALSE(Database::initServer(url));
    for (const char* num : {"1/26", "10/26", "9/26", "11/26"})
        run(u"INSERT INTO Preventivi (Num, Int1, Data) VALUES (?, ?, ?)"_s,
            {QString::fromLatin1(num), u"Cliente"_s, u"2026-03-02"_s});
    const auto rows = QuoteStore::registro(2026);
    ASSERT_TRUE(rows) << rows.error().text.toStdString();
    QStringList nums;
    for (const QuoteStore::RegisterRow& r : rows.value())
        nums << r.num;
    EXPECT_EQ(nums, (QStringList{u"9/26"_s, u"11/26"_s, u"10/26"_s, u"1/26"_s}));
    // Folding still knows accented capitals.
    EXPECT_EQ(column(u"SELECT fold(?) || ' ' || sortkey(?)"_s, {u"ÀNCORA"_s, u"Èrba"_s}),
              QStringList{u"àncora erba"_s});
}

TEST(ServerDatabase, MigrationCopiesEveryTableWithItsCountersOrLeavesTheTargetEmpty)
{
    if (TestWorkDir::serverUrl().isEmpty())
        GTEST_SKIP() << "PostgreSQL non disponibile: test sul server saltato";
    // The source is an SQLite file on either run.
    TestWorkDir dir(false);
    const QString file = dir.path(u"fonte.mdb"_s);
    ASSERT_FALSE(Database::create(file));
    run(u"INSERT INTO Anagrafica (Nome) VALUES (?), (?), (?)"_s, {u"Rossi"_s, u"Bianchi"_s, u"Verdi"_s});
    run(u"DELETE FROM Anagrafica WHERE Nome = ?"_s, {u"Verdi"_s});
    run(u"INSERT INTO Fatture (Num, IdAna, Data, Totale, Iva) VALUES (?, 1, ?, ?, 22), (?, 2, ?, ?, 22)"_s,
        {u"1/26"_s, u"2026-01-02"_s, 122.1, u"2/26"_s, u"2026-02-03"_s, 0.3});
    run(u"INSERT INTO ContFatt (Num, Ord, Descrizione, Qta, Prezzo) VALUES (?, 1, ?, 1.5, 66.7), (?, 1, ?, 3, 0.1)"_s,
        {u"1/26"_s, u"Ringhiera"_s, u"2/26"_s, u"Viti"_s});
    // The user dropped a shipped term and added one of his own.
    run(u"DELETE FROM RateCondizioni WHERE IdCondizione = (SELECT Id FROM CondizioniPagamento WHERE Descrizione = ?)"_s,
        {u"Bonifico 30/60/90 gg d.f."_s});
    run(u"DELETE FROM CondizioniPagamento WHERE Descrizione = ?"_s, {u"Bonifico 30/60/90 gg d.f."_s});
    run(u"INSERT INTO CondizioniPagamento (Descrizione, Modalita) VALUES (?, ?)"_s, {u"Bonifico 90 gg"_s, u"MP05"_s});
    run(u"INSERT INTO RateCondizioni (IdCondizione, Ord, Giorni, FineMese, Quota) SELECT Id, 1, 90, 0, 100 FROM "
        "CondizioniPagamento WHERE Descrizione = ?"_s,
        {u"Bonifico 90 gg"_s});
    // A table a store added on its own.
    run(Dialect::table(u"CREATE TABLE IF NOT EXISTS FattureDdt (NumDdt TEXT PRIMARY KEY COLLATE NOCASE, "
                       "NumFattura TEXT NOT NULL COLLATE NOCASE)"_s));
    run(u"INSERT INTO FattureDdt (NumDdt, NumFattura) VALUES (?, ?)"_s, {u"4/26"_s, u"2/26"_s});
    // A value the server cannot take stops the whole copy.
    run(u"INSERT INTO Ddt (Num, IdAna, Data) VALUES (?, ?, ?)"_s, {u"4/26"_s, u"uno"_s, u"2026-02-01"_s});
    Database::close();

    const QString url = TestWorkDir::freshServerDatabase();
    ASSERT_FALSE(url.isEmpty());
    ASSERT_FALSE(Migration::copy(file, url));
    Database::close();
    DbStatus err = Database::openServer(url);
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->number, Database::Empty) << err->text.toStdString();

    ASSERT_FALSE(Database::open(file));
    run(u"UPDATE Ddt SET IdAna = 2"_s);
    Database::close();
    // As the migrate command reports it: the tables holding rows, then the verdict.
    QString said;
    QString complaints;
    QTextStream out(&said);
    QTextStream errors(&complaints);
    ASSERT_EQ(Migration::run(file, url, out, errors), 0) << complaints.toStdString();
    QStringList report = said.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(report.isEmpty());
    EXPECT_EQ(report.takeLast(), u"Conteggi e somme verificati."_s);
    report.removeIf([](const QString& l) { return !l.startsWith(u"  "_s) || l.contains(u": 0 righe"_s); });
    // The file's payment terms, the shipped ones the new database had made given way to them.
    EXPECT_EQ(report, (QStringList{u"  Anagrafica: 2 righe"_s, u"  Fatture: 2 righe, somme Totale=122.4000"_s,
                                   u"  ContFatt: 2 righe, somme Qta=4.5000, Prezzo=66.8000"_s, u"  Ddt: 1 righe"_s,
                                   u"  FattureDdt: 1 righe"_s, u"  CondizioniPagamento: 11 righe"_s,
                                   u"  RateCondizioni: 14 righe, somme Quota=1100.0000"_s}));
    Database::close();

    // The copy is what the program opens; keys go on past the deleted customer's.
    ASSERT_FALSE(Database::openServer(url));
    EXPECT_EQ(column(u"SELECT Num || ' ' || Totale FROM Fatture ORDER BY ordinal(Num)"_s),
              (QStringList{u"1/26 122.1"_s, u"2/26 0.3"_s}));
    EXPECT_EQ(column(u"SELECT NumFattura FROM FattureDdt WHERE NumDdt = ?"_s, {u"4/26"_s}), QStringList{u"2/26"_s});
    EXPECT_EQ(column(u"SELECT count(*) || ' ' || max(Id) FROM CondizioniPagamento WHERE Descrizione <> ?"_s,
                     {u"Bonifico 30/60/90 gg d.f."_s}),
              QStringList{u"11 12"_s});
    EXPECT_EQ(column(u"INSERT INTO CondizioniPagamento (Descrizione, Modalita) VALUES (?, ?) RETURNING Id"_s,
                     {u"Nuova"_s, u"MP01"_s}),
              QStringList{u"13"_s});
    EXPECT_EQ(column(u"INSERT INTO Anagrafica (Nome) VALUES (?) RETURNING Id"_s, {u"Neri"_s}), QStringList{u"4"_s});
    // Only into an empty database.
    Database::close();
    const auto again = Migration::copy(file, url);
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().text.contains(u"contiene già delle tabelle"_s));
}

TEST(ServerDatabase, AMigrationCutOffByTheServerSaysSoInItalian)
{
    if (TestWorkDir::serverUrl().isEmpty())
        GTEST_SKIP() << "PostgreSQL non disponibile: test sul server saltato";
    TestWorkDir dir(false);
    const QString file = dir.path(Database::kRelativePath);
    ASSERT_FALSE(Database::create(file));
    // Enough rows for the copy to be caught midway.
    run(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
        "INSERT INTO ContFatt (Num, Ord, Descrizione, Qta, Prezzo) SELECT '1/26', i, 'Riga', 1, 2 FROM n"_s);
    Database::close();
    const QString target = TestWorkDir::freshServerDatabase();
    // A connection of our own on the same server, to cut the copy's.
    ASSERT_FALSE(Database::initServer(TestWorkDir::freshServerDatabase()));

    QProcess p;
    p.start(QStringLiteral(CORVALISTO_EXE), {u"--dir"_s, dir.path(), u"migrate"_s, u"--to"_s, target});
    const QString name = target.section(u'/', -1);
    bool cut = false;
    for (int i = 0; i < 600 && !cut && p.state() != QProcess::NotRunning; ++i) {
        cut = !column(u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = ? AND pid <> "
                      "pg_backend_pid() AND (query LIKE 'INSERT%' OR query LIKE 'EXECUTE%')"_s,
                      {name})
                   .isEmpty();
        QThread::msleep(50);
    }
    ASSERT_TRUE(cut) << "the copy ended before it could be cut";
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString errors = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(errors.contains(u"La connessione al server si è interrotta durante la copia"_s)) << errors.toStdString();
    EXPECT_FALSE(errors.contains(u"server"_s + u" closed"_s) || errors.contains(u"terminating"_s))
        << errors.toStdString();
}
