#include "BaseDePrueba.h"
#include "db/CopiaPostgres.h"
#include "db/SqlQuery.h"

#include <QDate>
#include <QDateTime>

using namespace norvane;

namespace {

const QStringList kColumnas = {u"n"_qs,      u"texto"_qs,  u"corto"_qs,  u"entero"_qs, u"marca"_qs,
                               u"real_"_qs, u"numero"_qs, u"dinero"_qs, u"fecha"_qs};

class Copia : public prueba::PruebaBD
{
protected:
    bool conSemillas() const override { return false; }

    void SetUp() override
    {
        PruebaBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        if (!CopiaPostgres::disponible())
            GTEST_SKIP() << "Compilado sin libpq";
        for (const char *tabla : {"Copia_Ligada", "Copia_Copiada"})
            db().ejecutar(QStringLiteral("CREATE TABLE %1 (n INTEGER, texto %2, corto VARCHAR(5), entero BIGINT, "
                                         "marca SMALLINT, real_ DOUBLE PRECISION, numero NUMERIC, "
                                         "dinero NUMERIC(15,2), fecha DATE)")
                              .arg(QLatin1String(tabla), db().dialecto().tipoTexto(0)));
        copia = CopiaPostgres::crear(db(), u"Copia_Copiada"_qs, kColumnas, kColumnas, kColumnas);
        ASSERT_TRUE(copia);
    }

    bool escribir(const QList<QVariantList> &filas)
    {
        std::vector<const QVariantList *> p;
        for (const QVariantList &f : filas)
            p.push_back(&f);
        return copia->escribir(p);
    }

    // Each row as the server prints it: NULL and '' differ, numbers and
    // dates in the server's own text.
    QStringList filas(const QString &tabla)
    {
        QStringList l;
        SqlQuery q(db(), QStringLiteral("SELECT CAST(t.* AS TEXT) FROM ") + tabla + QStringLiteral(" t ORDER BY n"));
        q.exec();
        while (q.next())
            l << q.value(0).toString();
        return l;
    }

    std::unique_ptr<CopiaPostgres> copia;
};

QVariant nulo(QMetaType::Type t)
{
    return QVariant(QMetaType(t));
}

// Every value the copy carries lands as the same value bound would:
// COPY's escapes, NULL against empty text, numbers and dates in the
// driver's own forms, text that looks like COPY's own marks.
TEST_P(Copia, LosValoresLleganComoLigados)
{
    const QList<QVariantList> casos = {
        {u"tab\taquí"_qs, u"a\\b"_qs, qint64(1), qint64(0), 1500.5, 1500.5, 1500.5, QDate(2008, 3, 16)},
        {u"línea\nnueva\r\nfin\r"_qs, u"ñÑáé"_qs, qint64(-5), qint64(1), -0.0, 0.1, 0.005, nulo(QMetaType::QDate)},
        {u"comillas 'simples' y \"dobles\""_qs, u""_qs, nulo(QMetaType::LongLong), nulo(QMetaType::LongLong),
         nulo(QMetaType::Double), 1e20, -12.345, QDate(1900, 1, 1)},
        {u"\\N"_qs, u"\\."_qs, qint64(9007199254740993), qint64(32767), 1e-7, 123456789.123456789, 99.999,
         QDate(2024, 2, 29)},
        {QVariant(QString()), nulo(QMetaType::QString), qint64(0), qint64(0), 3.0, -0.0, 0.0, u"2008-03-16"_qs},
        {u"Ñandú ☃ 𝄞 € \\\\t"_qs, u" 4 "_qs, u" 42 "_qs, u"7"_qs, u"2.50"_qs, u"12.50"_qs, u"1e3"_qs, QDate()},
        {u"\\\t\\\n"_qs, u"\x01\x7f"_qs, qint64(-9007199254740993), qint64(-32768), 1.0 / 3, 2.0 / 3, -0.004,
         QDate(1, 1, 1)},
    };
    QList<QVariantList> filas;
    SqlQuery ligada(db(), QStringLiteral("INSERT INTO Copia_Ligada VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (qsizetype i = 0; i < casos.size(); ++i) {
        QVariantList f = casos[i];
        f.prepend(int(i));
        ligada.bindTodos(f).exec();
        filas << f;
    }
    Transaccion tx(db());
    ASSERT_TRUE(escribir(filas));
    tx.confirmar();
    const QStringList esperado = this->filas(u"Copia_Ligada"_qs);
    ASSERT_EQ(esperado.size(), casos.size());
    EXPECT_EQ(this->filas(u"Copia_Copiada"_qs), esperado) << esperado.join(u"\n"_qs).toStdString();
}

// A refused value fails the whole batch with the server's code; rolling
// back to the caller's savepoint leaves the connection as Qt needs it: the
// next batch (whose staging table went with the rollback), Qt's statements
// and Qt's commit all work.
TEST_P(Copia, UnValorRechazadoDeshaceSoloElLote)
{
    const qint64 antes = CopiaPostgres::lotesEnviados();
    Transaccion tx(db());
    {
        PuntoGuardado p(db(), u"lote"_qs);
        try {
            escribir({{1, u"a"_qs, u"bien"_qs, qint64(1), qint64(0), 1.0, 1.0, 1.0, QDate(2008, 1, 1)},
                      {2, u"b"_qs, u"demasiado"_qs, qint64(2), qint64(0), 2.0, 2.0, 2.0, QDate(2008, 1, 2)}});
            ADD_FAILURE() << "el lote pasó";
        } catch (const DbError &e) {
            EXPECT_EQ(e.codigoNativo(), u"22001"_qs);
            EXPECT_FALSE(e.deServidor()) << e.detalle().toStdString();
        }
    }
    ASSERT_TRUE(escribir({{3, u"c"_qs, u"ok"_qs, qint64(3), qint64(0), 3.0, 3.0, 3.0, QDate(2008, 1, 3)}}));
    db().ejecutar(u"INSERT INTO Copia_Copiada (n, texto) VALUES (?, ?)"_qs, {4, u"d"_qs});
    EXPECT_EQ(db().escalar(u"SELECT COUNT(*) FROM Copia_Copiada"_qs).toInt(), 2);
    tx.confirmar();
    EXPECT_EQ(CopiaPostgres::lotesEnviados(), antes + 2);

    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db);
    EXPECT_EQ(otra.db->escalar(u"SELECT string_agg(texto::text, ',' ORDER BY n) FROM Copia_Copiada"_qs).toString(),
              u"c,d"_qs);
    // A later transaction of the same connection finds its staging table.
    Transaccion tx2(db());
    ASSERT_TRUE(escribir({{5, u"e"_qs, u"x"_qs, qint64(5), qint64(0), 5.0, 5.0, 5.0, QDate(2008, 1, 5)}}));
    tx2.confirmar();
    EXPECT_EQ(db().escalar(u"SELECT COUNT(*) FROM Copia_Copiada"_qs).toInt(), 3);
}

// A lock held past the wait and a lost connection are the server's
// failures, told apart from a refused value as the bound statements are.
TEST_P(Copia, BloqueoYConexionPerdidaSonDelServidor)
{
    const QVariantList fila = {1, u"a"_qs, u"b"_qs, qint64(1), qint64(0), 1.0, 1.0, 1.0, QDate(2008, 1, 1)};
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db);
    {
        Transaccion bloqueo(*otra.db);
        otra.db->ejecutar(u"LOCK TABLE Copia_Copiada IN ACCESS EXCLUSIVE MODE"_qs);
        db().ejecutar(u"SET lock_timeout = '200ms'"_qs);
        Transaccion tx(db());
        try {
            escribir({fila});
            ADD_FAILURE() << "esperó el bloqueo sin fallar";
        } catch (const DbError &e) {
            EXPECT_EQ(e.codigoNativo(), u"55P03"_qs);
            EXPECT_TRUE(e.deServidor()) << e.detalle().toStdString();
        }
    }
    const QVariant pid = db().escalar(u"SELECT pg_backend_pid()"_qs);
    otra.db->escalar(u"SELECT pg_terminate_backend(?)"_qs, {pid});
    try {
        escribir({fila});
        ADD_FAILURE() << "escribió sin conexión";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.deServidor()) << e.detalle().toStdString();
    }
}

// A kind of value the copy would not send as the driver does is left to
// the caller, with nothing sent.
TEST_P(Copia, ValorQueNoLlevaQuedaAlLlamador)
{
    const qint64 antes = CopiaPostgres::lotesEnviados();
    EXPECT_FALSE(escribir({{1, u"a"_qs, u"b"_qs, qint64(1), qint64(0), 1.0, 1.0, 1.0,
                            QDateTime(QDate(2008, 1, 1), QTime(10, 0))}}));
    EXPECT_FALSE(escribir({{1, u"a"_qs}}));
    EXPECT_EQ(CopiaPostgres::lotesEnviados(), antes);
    EXPECT_EQ(db().escalar(u"SELECT COUNT(*) FROM Copia_Copiada"_qs).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Motores, Copia, ::testing::Values(prueba::MotorPrueba::PostgreSQL),
                         prueba::NombreMotorParam());

} // namespace
