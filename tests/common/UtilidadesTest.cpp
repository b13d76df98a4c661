/*
 * Checks the small text helpers, the error prompt and the progress monitor that works without
 * windows. The error prompt goes through a message channel installed beforehand with Inicializar,
 * here a test double that gives prepared answers and records each call. The monitor is driven
 * directly, and its cancel request is made from inside its own yield callback.
 */
#include "common/MonitorProceso.h"
#include "common/Utilidades.h"
#include "MensajesDePrueba.h"

#include <gtest/gtest.h>

using namespace norvane;

TEST(Utilidades, DepurarTextoQuitaSoloEseCaracter)
{
    struct Caso { const char *texto; char c; const char *esperado; };
    const Caso casos[] = {
        {"O'Neill", '\'', "ONeill"},
        {"''", '\'', ""},
        {"1.020-304-050", '-', "1.020304050"},
        {"sin cambios", '\'', "sin cambios"},
        {"", '-', ""},
        {"-a-b-", '-', "ab"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(DepurarTexto(QString::fromUtf8(c.texto), QLatin1Char(c.c)), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(Utilidades, NumeroMesDaDosDigitosDesdeElNombreEspanol)
{
    struct Caso { const char *mes; const char *numero; };
    // Blanks around the name and its case are ignored, but the name must be whole and in Spanish:
    // "ene", "january" and "13" give an empty text, not an error.
    const Caso casos[] = {
        {"enero", "01"}, {"FEBRERO", "02"}, {"Marzo", "03"}, {"abril", "04"}, {"mayo", "05"}, {"junio", "06"},
        {"julio", "07"}, {"agosto", "08"}, {"septiembre", "09"}, {"octubre", "10"}, {"noviembre", "11"},
        {" Diciembre ", "12"}, {"january", ""}, {"", ""}, {"ene", ""}, {"13", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(NumeroMes(QString::fromUtf8(c.mes)), QString::fromUtf8(c.numero)) << c.mes;
}

TEST(Utilidades, ManejarErrorDevuelveLaRespuestaDelOperador)
{
    prueba::MensajesDePrueba m;
    // The channel must be in place before ManejarError asks anything. The answers are used in the
    // order given: true for the first error, false for the second.
    Inicializar(&m);
    m.responder(true);
    m.responder(false);
    EXPECT_TRUE(ManejarError(3021, QStringLiteral("No hay registro actual")));
    EXPECT_FALSE(ManejarError(-2147217900, QStringLiteral("Sintaxis incorrecta")));
    ASSERT_EQ(m.llamadas().size(), 2);
    EXPECT_TRUE(m.llamadas()[0].pregunta);
    EXPECT_EQ(m.llamadas()[0].icono, InterfazMensajes::Icono::Critico);
    EXPECT_TRUE(m.llamadas()[0].texto.contains(QLatin1String("3021")));
    EXPECT_TRUE(m.llamadas()[0].texto.contains(QLatin1String("No hay registro actual")));
    EXPECT_EQ(m.llamadas()[0].titulo, kTituloMensajes);
    Inicializar(nullptr);
    EXPECT_TRUE(ManejarError(1, QStringLiteral("x"))) << "Inicializar sin canal conserva el instalado";
    EXPECT_EQ(m.llamadas().size(), 3);
}

TEST(MonitorSinVentanas, LineasConSaltoInicialYContadores)
{
    MonitorSinVentanas mon;
    mon.lineaPaso(QStringLiteral("uno"));
    mon.lineaPaso(QStringLiteral("dos"));
    mon.lineaProceso(QString());
    // Each line brings its line break in front, not behind, so the text starts with one and an
    // empty line still adds "\n".
    EXPECT_EQ(mon.textoPasos(), QStringLiteral("\nuno\ndos"));
    EXPECT_EQ(mon.textoProceso(), QStringLiteral("\n"));
    // Without an amount the counter goes up by one, so the total is 1 + 4 = 5.
    mon.sumarContador(MonitorProceso::Leidos);
    mon.sumarContador(MonitorProceso::Leidos, 4);
    mon.fijarContador(MonitorProceso::Rechazados, 7);
    EXPECT_EQ(mon.contador(MonitorProceso::Leidos), 5);
    int cedidas = 0;
    // The callback runs on each cederInterfaz. It asks to cancel on the second, so the first
    // leaves the monitor running.
    mon.alCeder([&](MonitorSinVentanas &m) {
        if (++cedidas == 2)
            m.solicitarCancelacion();
    });
    mon.cederInterfaz();
    EXPECT_FALSE(mon.cancelado());
    mon.cederInterfaz();
    EXPECT_TRUE(mon.cancelado());
    mon.reiniciar();
    EXPECT_FALSE(mon.cancelado());
    EXPECT_TRUE(mon.textoPasos().isEmpty());
    EXPECT_EQ(mon.contador(MonitorProceso::Rechazados), 7) << "reiniciar no toca los contadores";
    // Changing the labels sets the counters back to zero, which reiniciar does not do.
    mon.fijarRotulos(MonitorProceso::Rotulos::Validacion);
    EXPECT_EQ(mon.contador(MonitorProceso::Rechazados), 0);
}
