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

NORVANE_EN_AMBOS_MOTORES(Cerrojos);

} // namespace
