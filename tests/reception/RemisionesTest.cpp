/*
 * Checks the search and detail queries for remissions, and the list of institutions, against a
 * database filled anew for each test. The fixture stores one remission per state for one
 * institution plus a single one for another, so an expected list shows which states a mode lets
 * through and whether the institution is respected. The tests call the query functions directly,
 * with no window between, and compare codes in the order returned. Rows added inside a test build
 * on those of SetUp.
 */
#include "reception/Instituciones.h"
#include "reception/Remisiones.h"

#include "DatosRecepcion.h"

#include <gtest/gtest.h>

using namespace norvane;

namespace {

const QString kA = QStringLiteral("123450000101");

class Remisiones : public prueba::PruebaBD
{
protected:
    bool conSemillas() const override { return false; }
    void SetUp() override
    {
        // The base must run first: the rows below are written through db(), which belongs to it.
        PruebaBD::SetUp();
        prueba::insertarInstituciones(db());
        // One remission per state, numbered in the order of the states.
        const char *estados[] = {"PV", "OV", "RV", "RD", "OK", "RE"};
        // The states ending in V get a key with a trailing V, the others do not. With i = 1 the
        // state is OV, the code 002_0, the key 123450000101002_0V, the date 2010-02-01 and the
        // type 1.
        for (int i = 0; i < 6; ++i) {
            const QString estado = QLatin1String(estados[i]);
            const QString numero = QStringLiteral("00%1_0").arg(i + 1);
            const QString clave = kA + numero + (estado.endsWith(u'V') ? QStringLiteral("V") : QString());
            prueba::insertarRemision(db(), clave, numero, kA, estado, QDate(2010, 1 + i, 1), i % 2);
        }
        // Belongs to the other institution and is in state OK, so a query that forgot the
        // institution would show 0099OK among the codes of kA.
        prueba::insertarRemision(db(), QStringLiteral("5432100001010099OK"), QStringLiteral("0099OK"),
                                 QStringLiteral("543210000101"), QStringLiteral("OK"), QDate(2010, 1, 1));
    }

    // Keeps the order of the query, so comparing the result with a list also checks the sorting.
    QStringList codigos(FiltroRemisiones f, const QString &codigo, const QString &fragmento)
    {
        QStringList c;
        for (const RemisionListada &r : BuscarRemisiones(db(), f, codigo, fragmento))
            c << r.codRemision;
        return c;
    }
};

} // namespace

// What each mode lists, narrowed by a fragment found anywhere in the code;
// LIKE's own signs in the fragment match only themselves.
TEST_P(Remisiones, BusquedaPorModoEstadoYFragmento)
{
    using F = FiltroRemisiones;
    struct Caso
    {
        F filtro;
        QString codigo;
        QString fragmento;
        QStringList esperados;
    };
    // The two modes Prevalidacion and Contrato split the six states into 001 to 003 and 004 to
    // 006; Procesadas takes OV, RV, OK and RE across both. A fragment of % taken as a wildcard
    // would list all four processed codes instead of none, and an empty institution code lists
    // nothing.
    const Caso casos[] = {
        {F::Procesadas, kA, {}, {"002_0", "003_0", "005_0", "006_0"}},
        {F::Prevalidacion, kA, {}, {"001_0", "002_0", "003_0"}},
        {F::Contrato, kA, {}, {"004_0", "005_0", "006_0"}},
        {F::Contrato, kA, QStringLiteral("05"), {"005_0"}},
        {F::Procesadas, kA, QStringLiteral("00"), {"002_0", "003_0", "005_0", "006_0"}},
        {F::Procesadas, kA, QStringLiteral("3_0"), {"003_0"}},
        {F::Procesadas, kA, QStringLiteral("%"), {}},
        {F::Procesadas, kA, QStringLiteral("2_"), {"002_0"}},
        {F::Prevalidacion, kA, QStringLiteral("x'"), {}},
        {F::Procesadas, QString(), {}, {}},
        {F::Procesadas, QStringLiteral("543210000101"), {}, {"0099OK"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.filtro));
        SCOPED_TRACE(c.fragmento.toStdString());
        EXPECT_EQ(codigos(c.filtro, c.codigo, c.fragmento), c.esperados);
    }
    // The second row is 002_0, the one with type 1, and its key keeps the V that the listed code
    // lacks.
    const QList<RemisionListada> l = BuscarRemisiones(db(), F::Prevalidacion, kA);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[1].remision, kA + QStringLiteral("002_0V"));
    EXPECT_EQ(l[1].tipoRemision, 1);
    EXPECT_EQ(l[1].fechaReporte, QDate(2010, 2, 1));
}

// A remission without file rows is still found; the files come with the
// load's counts; a processed-only look-up skips the twin still in reception.
TEST_P(Remisiones, DetalleConYSinArchivos)
{
    const QString clave = kA + QStringLiteral("005_0");
    prueba::insertarArchivo(db(), clave, QStringLiteral("005_0"), QStringLiteral("AF005_0.TXT"), 3, 2, 1);
    std::optional<DetalleRemision> d = ConsultaDetalleRemision(db(), kA, QStringLiteral("005_0"), true);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->remision, clave);
    EXPECT_EQ(d->estado, QStringLiteral("OK"));
    ASSERT_EQ(d->archivos.size(), 1);
    EXPECT_EQ(d->archivos[0].registrosLeidos, QStringLiteral("3"));
    EXPECT_EQ(d->archivos[0].registrosBuenos, QStringLiteral("2"));
    EXPECT_EQ(d->archivos[0].registrosRechazados, QStringLiteral("1"));

    // 004_0 is in state RD: it is found when the last argument is false and missed when it is
    // true.
    d = ConsultaDetalleRemision(db(), kA, QStringLiteral("004_0"), false);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->archivos.isEmpty());
    EXPECT_FALSE(ConsultaDetalleRemision(db(), kA, QStringLiteral("004_0"), true));

    // Now two rows share institution and code, one in RD and one in OV. The look-up must return
    // the OV one, recognisable by the V of its key.
    prueba::insertarRemision(db(), kA + QStringLiteral("002_0"), QStringLiteral("002_0"), kA, QStringLiteral("RD"),
                             QDate(2010, 2, 1));
    d = ConsultaDetalleRemision(db(), kA, QStringLiteral("002_0"), true);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->remision, kA + QStringLiteral("002_0V"));
}

// The picker lists institutions by name and leaves out, without deleting,
// those without a name.
TEST_P(Remisiones, InstitucionesDelSelector)
{
    QStringList nombres;
    for (const InstitucionRecepcion &i : CargaIPS(db()))
        nombres << i.codigo + u' ' + i.nombre;
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("777770000101 CENTRO C"), QStringLiteral("543210000101 CLINICA B"),
                                    QStringLiteral("123450000101 HOSPITAL A"),
                                    QStringLiteral("123450000102 HOSPITAL A NORTE")}));
    // Four names are listed while five rows remain in the table.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Institucion")).toInt(), 5);
}

NORVANE_EN_AMBOS_MOTORES(Remisiones);
