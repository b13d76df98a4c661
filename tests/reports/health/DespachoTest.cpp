/*
 * Checks how a catalogue position becomes a running report. Plain tests compare the dispatch table
 * with the catalogue and the program's registry. The fixture tests dispatch through a small
 * registry of their own, whose procedures record what they saw, leave selection text behind or
 * throw. From those traces the tests confirm the order of steps: the period and position are
 * stored, a status is sent, the procedure runs, and the selection is reset with a final status,
 * even after a failure.
 */
#include "FixtureSalud.h"
#include "common/Utilidades.h"
#include "db/DbError.h"
#include "reports/health/CatalogoSalud.h"
#include "reports/health/DespachoSalud.h"
#include "reports/health/ReportesFrecuencia.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::salud;

namespace {

TEST(TablaDespacho, PosicionesCodigosYArgumentos)
{
    const QList<EntradaDespacho> &t = tablaDespacho();
    ASSERT_EQ(t.size(), kReportesCatalogo);
    for (int i = 1; i <= kReportesCatalogo; ++i) {
        const EntradaDespacho *e = entradaDespacho(i);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->posicion, i);
        // The list shows the code the dispatch runs.
        EXPECT_EQ(e->codigo, catalogoReportes()[i].left(7)) << i;
        // Only these three positions carry an argument for their procedure.
        EXPECT_EQ(e->argumento.has_value(), i == 7 || i == 9 || i == 13) << i;
    }
    EXPECT_EQ(entradaDespacho(0), nullptr);
    // Positions end at 122, so 123 is the first one past the table and gives null, as 0 does.
    EXPECT_EQ(entradaDespacho(123), nullptr);
    EXPECT_EQ(entradaDespacho(7)->procedimiento, entradaDespacho(9)->procedimiento);
    // Comparing an optional with false also proves it holds a value, since an empty one is not
    // equal to false.
    EXPECT_EQ(entradaDespacho(7)->argumento, false);
    EXPECT_EQ(entradaDespacho(9)->argumento, true);
    EXPECT_EQ(entradaDespacho(13)->argumento, false);
    EXPECT_EQ(entradaDespacho(20)->procedimiento, QStringLiteral("RptFrecMorbilidad17Con"));
    EXPECT_EQ(entradaDespacho(122)->procedimiento, QStringLiteral("RptAtencionDesplazados"));
}

// A registered procedure that no position names could never run; and every
// report built so far must be reachable from its position.
TEST(TablaDespacho, RegistroAlcanzable)
{
    QSet<QString> nombres;
    for (const EntradaDespacho &e : tablaDespacho())
        nombres.insert(e.procedimiento);
    // 122 positions give 121 names because 7 and 9 share one procedure.
    EXPECT_EQ(nombres.size(), 121);
    // Checked in one direction only: a registered name needs a position, but a position may name a
    // procedure that is not registered.
    for (const QString &n : registroSalud().nombres())
        EXPECT_TRUE(nombres.contains(n)) << n.toStdString();
    for (const MiembroFrecuencia &m : miembrosFrecuencia())
        EXPECT_NE(registroSalud().buscar(entradaDespacho(m.posicion)->procedimiento), nullptr) << m.posicion;
}

TEST(TablaDespacho, NombreRepetidoRechazado)
{
    RegistroReportesSalud r;
    r.registrar(QStringLiteral("RptIndIncidencia"), [](ContextoReporteSalud &) {});
    // A repeated name is refused with an exception, so a second registration cannot quietly
    // replace the first.
    EXPECT_THROW(r.registrar(QStringLiteral("RptIndIncidencia"), [](ContextoReporteSalud &) {}), std::logic_error);
}

class Despacho : public PruebaSalud
{
protected:
    // The base set-up runs first because the context changed here comes from it.
    void SetUp() override
    {
        PruebaSalud::SetUp();
        Inicializar(&mensajesPrograma);
        contexto().estado = [this](const QString &t) { estados << t; };
        // The procedures under test leave traces of what they saw.
        registro.registrarConArgumento(QStringLiteral("RptDistTipoAtencion"), [this](ContextoReporteSalud &c, bool a) {
            // Writes position and argument, with the flag as 0 or 1: position 7 leaves 7:0 and
            // position 9 leaves 9:1.
            corridas << QStringLiteral("%1:%2").arg(c.form.IndiceReporte).arg(a);
        });
        registro.registrar(QStringLiteral("RptIndIncidencia"), [this](ContextoReporteSalud &c) {
            corridas << c.form.IndiceReporte + u':' + c.form.FechaInicioTexto + u':' + c.form.FechaFinTexto;
            // Copies the statuses while the procedure is running, which shows what was sent before
            // it and what only after.
            estadosDurante = estados;
            // Leaves a connector and a selection behind on purpose, so the tests can see whether
            // the dispatch clears them.
            c.form.ConectorSeleccion = QStringLiteral(" AND ");
            c.form.SeleccionReporte = QStringLiteral("{X.Usuario} = 'OPA'");
        });
        // Sets the same leftovers and then fails, to show that the reset does not depend on a
        // normal return.
        registro.registrar(QStringLiteral("RptIndPrevalencia"), [](ContextoReporteSalud &c) {
            c.form.ConectorSeleccion = QStringLiteral(" AND ");
            c.form.SeleccionReporte = QStringLiteral("{X.Usuario} = 'OPA'");
            throw DbError(QStringLiteral("prueba"), QStringLiteral("Falla de la base"));
        });
        // Throws something other than a database error, so the general failure path is covered
        // too.
        registro.registrar(QStringLiteral("RptIndRazonHombreMujer"),
                           [](ContextoReporteSalud &) { throw std::runtime_error("otra falla"); });
    }
    void TearDown() override
    {
        Inicializar(&sinMensajes);
        PruebaSalud::TearDown();
    }

    // Uses a fixed period and the fixture's registry, so a procedure not registered in SetUp
    // counts as not available.
    void despachar(int posicion)
    {
        DespacharReporte(contexto(), posicion, QDate(2024, 1, 5), QDate(2024, 3, 31), registro);
    }

    // Receives failures that escape a procedure; notices from the dispatch itself arrive in the
    // context's own mensajes. Tests check the two separately.
    MensajesDePrueba mensajesPrograma;
    MensajesSinInterfaz sinMensajes;
    RegistroReportesSalud registro;
    QStringList corridas, estados, estadosDurante;
};

TEST_P(Despacho, RegistraElPeriodoYCorreUnProcedimiento)
{
    despachar(1);
    EXPECT_EQ(corridas, QStringList{QStringLiteral("1:05 de enero de 2024:31 de marzo de 2024")});
    EXPECT_EQ(estadosDurante, QStringList{QStringLiteral("Generando Reporte...")});
    EXPECT_EQ(estados.last(), QStringLiteral("Listo"));
    EXPECT_EQ(contexto().form.FechaInicioReporte, QDate(2024, 1, 5));
    EXPECT_EQ(contexto().form.FechaFinReporte, QDate(2024, 3, 31));
    // No user type chosen: the next report starts without a connector.
    EXPECT_TRUE(contexto().form.ConectorSeleccion.isEmpty());
    EXPECT_TRUE(contexto().form.SeleccionReporte.isEmpty());

    // A second click runs it again; 7 and 9 share a procedure with their own argument.
    despachar(1);
    despachar(7);
    despachar(9);
    // The first run is skipped, as it was checked above; the three that remain show that a
    // repeated position runs again.
    EXPECT_EQ(corridas.mid(1), (QStringList{QStringLiteral("1:05 de enero de 2024:31 de marzo de 2024"),
                                            QStringLiteral("7:0"), QStringLiteral("9:1")}));
    EXPECT_TRUE(mensajes.llamadas().isEmpty());
}

TEST_P(Despacho, TipoUsuarioElegidoConservaElConector)
{
    // With a user type chosen, the connector has to survive the reset, because the next report's
    // selection is joined to that criterion. The report's own selection is still cleared.
    contexto().form.SeleccionTipoUsuario = QStringLiteral("{X.Tipo_Usuario} = '2'");
    contexto().form.CriterioTipoUsuario = QStringLiteral("Tipo_Usuario = '2'");
    despachar(1);
    EXPECT_EQ(contexto().form.ConectorSeleccion, QStringLiteral(" AND "));
    EXPECT_TRUE(contexto().form.SeleccionReporte.isEmpty());
}

TEST_P(Despacho, PosicionVaciaNoHaceNada)
{
    // A value set beforehand, so the test can tell an untouched index from one that was cleared or
    // overwritten.
    contexto().form.IndiceReporte = QStringLiteral("5");
    despachar(0);
    EXPECT_TRUE(estados.isEmpty());
    EXPECT_EQ(contexto().form.IndiceReporte, QStringLiteral("5"));
    EXPECT_TRUE(corridas.isEmpty());
}

TEST_P(Despacho, SinProcedimientoOConFallaIgualQuedaEnReposo)
{
    // Not built in this version.
    despachar(122);
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_EQ(mensajes.llamadas()[0].texto, kReporteNoHabilitado);
    EXPECT_EQ(mensajes.llamadas()[0].icono, InterfazMensajes::Icono::Advertencia);
    // Both statuses are sent even though nothing ran, so the window does not stay on the
    // generating text.
    EXPECT_EQ(estados, (QStringList{QStringLiteral("Generando Reporte..."), QStringLiteral("Listo")}));

    // A failure escaping the procedure is reported and the reset still runs.
    for (int posicion : {2, 3}) {
        // Without this, the final text of the previous dispatch could satisfy the check below.
        estados.clear();
        despachar(posicion);
        EXPECT_EQ(estados.last(), QStringLiteral("Listo")) << posicion;
        EXPECT_TRUE(contexto().form.ConectorSeleccion.isEmpty());
        EXPECT_TRUE(contexto().form.SeleccionReporte.isEmpty());
    }
    ASSERT_EQ(mensajesPrograma.llamadas().size(), 2);
    EXPECT_TRUE(mensajesPrograma.llamadas()[0].texto.contains(QStringLiteral("Falla de la base")));
    EXPECT_TRUE(mensajesPrograma.llamadas()[1].texto.contains(QStringLiteral("otra falla")));
}

// Without any municipality in a regional the counts would come out empty:
// the dispatch says so, naming what to fill, and the report still runs.
TEST_P(Despacho, SinRegionalesLoDiceYNombraQueLlenar)
{
    // Takes every municipality out of its regional, the condition that sets off the warning.
    db().ejecutar(QStringLiteral("UPDATE Municipio SET Num_Regional = NULL"));
    despachar(1);
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    const QString texto = mensajes.llamadas()[0].texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Ningún municipio pertenece a una regional"))) << texto.toStdString();
    for (const char *nombre : {"Regional", "Cod_Regional", "Descripcion_Regional", "Num_Regional", "Municipio"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(nombre))) << nombre;
    EXPECT_EQ(mensajes.llamadas()[0].icono, InterfazMensajes::Icono::Advertencia);
    // One trace shows the warning did not stop the report.
    EXPECT_EQ(corridas.size(), 1);
}

// Covers only the fixture tests; the plain tests on the table run once without it.
NORVANE_EN_AMBOS_MOTORES(Despacho);

} // namespace
