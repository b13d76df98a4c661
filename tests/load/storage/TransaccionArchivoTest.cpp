#include "PruebaAlmacen.h"

#include "load/checks/ChequeoRegistro.h"
#include "load/checks/Chequeos.h"
#include "load/checks/GrillaRechazos.h"
#include "load/checks/RechazosIndividual.h"
#include "load/storage/AlmacenRegistros.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

const QString kLinea = u"F0001,050010000101,CC,1020304050,16/03/2008,,890201,10,13,J069,,,,1,25000,0,25000"_qs;

// The user look-up of the checks runs a statement the database refuses,
// as a lost table would.
class PersonaQueFalla : public AlmacenEnMemoria
{
public:
    explicit PersonaQueFalla(const Database &db) : m_db(db) { facturas.insert(u"F0001|050010000101"_qs); }
    std::optional<PersonaAlmacenada> persona(QStringView, QStringView, QStringView) override
    {
        m_db.ejecutar(u"SELECT Edad FROM Tabla_Que_No_Existe"_qs);
        return std::nullopt;
    }

private:
    const Database &m_db;
};

class Transacciones : public PruebaAlmacen
{
};

// A validator whose statement fails refuses its record; the record's
// rejection rows and the next records of the file are stored all the same,
// also where a failed statement spoils the open transaction.
TEST_P(Transacciones, FalloDeUnValidadorNoEstropeaElArchivo)
{
    LoadContext &ctx = contexto();
    ContextoPrueba::llenarCodigos(ctx.codigos);
    ctx.matrizCodIps.cargar(u"050010000101"_qs, u"050010000101"_qs);
    ctx.usarAlmacen(std::make_unique<PersonaQueFalla>(db()));
    ctx.MatrizControl << EntradaControl{u"050010000101"_qs, u"AC"_qs, u"AC000123.txt"_qs, u"2"_qs, u"31/05/2008"_qs};
    GrillasRechazos grillas;
    TablaRechazos tabla(db());
    RechazosIndividual sumidero(grillas, &tabla);
    ctx.rechazos = &sumidero;

    AlmacenRegistros almacen(ctx);
    almacen.iniciarArchivo();
    almacen.iniciarRegistro();
    const ResultadoRegistro r = CheckRips(ctx, kCheckRipsAC, kLinea, 1, kRemIps);
    EXPECT_FALSE(r.aceptado);
    almacen.terminarRegistro();

    almacen.iniciarRegistro();
    ResultadoRegistro otro = resultadoDe(TipoArchivo::AC, Estructura::IPS, 17, kLinea, kRemIps, 2);
    EXPECT_EQ(almacen.AdicionaAceptados(otro), Almacenamiento::Insertado) << monitor.textoPasos().toStdString();
    almacen.terminarRegistro();
    almacen.terminarArchivo();

    EXPECT_EQ(contar(u"Rips_Consulta"_qs), 1);
    EXPECT_GE(db().escalar(u"SELECT COUNT(*) FROM Rpt_Rechazos WHERE Num_Linea = 1"_qs).toInt(), 1);
    EXPECT_TRUE(monitor.textoProceso().isEmpty()) << monitor.textoProceso().toStdString();
    EXPECT_FALSE(ctx.recuperarTrasErrorBD);
}

// The file's records are committed batch by batch: another connection sees
// a full batch while the file is still being read.
TEST_P(Transacciones, LotesConfirmados)
{
    LoadContext &ctx = contexto();
    AlmacenRegistros almacen(ctx, 2);
    almacen.iniciarArchivo();
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db);
    auto visibles = [&] { return otra.db->escalar(u"SELECT COUNT(*) FROM Rips_Procedimiento"_qs).toInt(); };
    for (int i = 1; i <= 3; ++i) {
        almacen.iniciarRegistro();
        almacen.AdicionaAceptados(resultadoDe(TipoArchivo::AP, Estructura::IPS, 15,
                                              QStringLiteral("F%1,IPS1,CC,1,16/03/2008,,902210,1,1,1,A09,,,1,100").arg(i)));
        almacen.terminarRegistro();
        EXPECT_EQ(visibles(), i < 2 ? 0 : 2);
    }
    almacen.terminarArchivo();
    EXPECT_EQ(visibles(), 3);
}

NORVANE_EN_AMBOS_MOTORES(Transacciones);

} // namespace
