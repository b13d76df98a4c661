#include "db/CerrojoRemision.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

class Cerrojos : public PruebaBD
{
protected:
    bool conSemillas() const override { return false; }
};

// One remission's lock is held by one connection at a time, whatever the
// letter case of its key; another remission is free; the lock goes with
// the holder's release.
TEST_P(Cerrojos, UnaConexionALaVezPorRemision)
{
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    auto mia = db().dialecto().cerrojoRemision(db(), QStringLiteral("05001000010100012a"));
    ASSERT_TRUE(mia->intentar());
    EXPECT_TRUE(mia->intentar());
    auto suya = otra.db->dialecto().cerrojoRemision(*otra.db, QStringLiteral(" 05001000010100012A"));
    EXPECT_FALSE(suya->intentar());
    EXPECT_TRUE(CerrojoRemision::ocupada(*otra.db, QStringLiteral("05001000010100012A")));
    EXPECT_FALSE(CerrojoRemision::ocupada(*otra.db, QStringLiteral("050010000101000124")));
    mia->liberar();
    EXPECT_TRUE(suya->intentar());
    EXPECT_TRUE(CerrojoRemision::ocupada(db(), QStringLiteral("05001000010100012A")));
    suya.reset();
    EXPECT_FALSE(CerrojoRemision::ocupada(db(), QStringLiteral("05001000010100012A")));
}

// The same key in another kind of lock is another lock: the invoices'
// turn never holds up, nor is held up by, a remission of that name, and
// it is one connection's at a time like any other.
TEST_P(Cerrojos, CadaEspacioConSusClaves)
{
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    const QString clave = QStringLiteral("FACTURAS");
    auto turno = db().dialecto().cerrojo(db(), clave, EspacioCerrojo::Facturas);
    ASSERT_TRUE(turno->intentar());
    EXPECT_FALSE(CerrojoRemision::ocupada(*otra.db, clave));
    auto remision = otra.db->dialecto().cerrojoRemision(*otra.db, clave);
    EXPECT_TRUE(remision->intentar());
    auto otroTurno = otra.db->dialecto().cerrojo(*otra.db, clave, EspacioCerrojo::Facturas);
    EXPECT_FALSE(otroTurno->intentar());
    turno->liberar();
    EXPECT_TRUE(otroTurno->intentar());
}

// Of many remissions, those another connection's loads hold, as given (a
// key in other letters' case or with blanks included), not a lock of
// another kind under the same key nor one of another database on the same
// server: one question to the server, however many keys it is asked about.
TEST_P(Cerrojos, OcupadasDeUnaVez)
{
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    const auto clave = [](int i) { return QStringLiteral("0500100001010%1").arg(i, 5, 10, QLatin1Char('0')); };
    auto suya1 = otra.db->dialecto().cerrojoRemision(*otra.db, clave(7));
    auto suya2 = otra.db->dialecto().cerrojoRemision(*otra.db, clave(31) + QStringLiteral("a"));
    auto turno = otra.db->dialecto().cerrojo(*otra.db, clave(12), EspacioCerrojo::Facturas);
    auto vecina = BaseTemporal::crear(GetParam(), false);
    auto deVecina = vecina->db().dialecto().cerrojoRemision(vecina->db(), clave(9));
    ASSERT_TRUE(suya1->intentar() && suya2->intentar() && turno->intentar() && deVecina->intentar());
    for (const int n : {40, 400}) {
        SCOPED_TRACE(n);
        QStringList claves;
        for (int i = 0; i < n; ++i)
            claves << clave(i);
        claves[31] = QStringLiteral(" ") + clave(31) + QStringLiteral("A");
        const qint64 antes = db().sentenciasEjecutadas();
        EXPECT_EQ(CerrojoRemision::ocupadas(db(), claves), QStringList({clave(7), claves[31]}));
        EXPECT_LE(db().sentenciasEjecutadas() - antes, 1);
    }
    EXPECT_EQ(CerrojoRemision::ocupadas(db(), {}), QStringList());
    suya1->liberar();
    EXPECT_EQ(CerrojoRemision::ocupadas(db(), {clave(7), clave(31) + QStringLiteral("A")}),
              QStringList({clave(31) + QStringLiteral("A")}));
}

NORVANE_EN_AMBOS_MOTORES(Cerrojos);

} // namespace
