/*
 * Takes and gives back the database locks that put loads writing the same tables in order, and
 * tells the operator about a wait. necesario decides whether a file takes part; tomar works out
 * the keys and modes, keeps what it holds if that is already the right set, and otherwise releases
 * it and acquires the new one; liberar, which the destructor also runs, ends the turn. m_cerrojos
 * and m_clave change together, so the signature describes the locks held.
 */
#include "load/readers/TurnoArchivo.h"

#include "common/MonitorProceso.h"
#include "db/ProveedorCerrojos.h"
#include "db/Database.h"
#include "db/MarcaCopias.h"
#include "load/checks/LoadContext.h"
#include "load/storage/ColumnasAlmacen.h"
#include "load/storage/ControlUnicidad.h"
#include "load/storage/TransaccionArchivo.h"

namespace norvane {

const QString kMsgEsperaFacturas = QStringLiteral("      Esperando a que otro equipo termine de almacenar sus facturas");
const QString kMsgEsperaArchivo = QStringLiteral("      Esperando a que otro equipo termine de almacenar su archivo ");

namespace {

const QString kFacturas = QStringLiteral("Rips_Servicios_Facturados");

} // namespace

TurnoArchivo::TurnoArchivo(LoadContext &ctx) : m_ctx(ctx) {}

TurnoArchivo::~TurnoArchivo()
{
    liberar();
}

QString TurnoArchivo::clave(const QString &tabla)
{
    if (tabla == kFacturas || tabla == QLatin1String("Rips_Totales"))
        return claveTurnoFacturas();
    return tabla.toUpper();
}

bool TurnoArchivo::necesario(TipoArchivo tipo, Estructura estructura) const
{
    if (!m_ctx.db)
        return false;
    const MapaTabla *mapa = mapaTabla(tipo, estructura);
    if (!mapa)
        return false;
    if (QLatin1String(mapa->tabla) == kFacturas)
        return m_ctx.almacenaRegistros();
    // A key that includes the remission cannot clash with another remission's rows, so only the
    // other tables under duplicate control need the turn.
    return !mapa->claveConRemision && ControlUnicidad::controlada(m_ctx, QLatin1String(mapa->tabla));
}

bool TurnoArchivo::tomar(TipoArchivo tipo, Estructura estructura)
{
    const MapaTabla *mapa = mapaTabla(tipo, estructura);
    // A type without a table has nothing to wait for: it counts as taken, and a turn held from
    // before is left as it is.
    if (!mapa)
        return true;
    const QString tabla = QLatin1String(mapa->tabla);
    const QString k = clave(tabla);
    // The keys in the order every load takes them: the invoices' one, then
    // the provider's.
    QList<std::pair<QString, ModoCerrojo>> claves{{k, ModoCerrojo::Exclusivo}};
    if (tabla == kFacturas && m_ctx.codigoControl() != kCodigoConsolidado)
        claves = {{k, ModoCerrojo::Compartido}, {claveTurnoPrestador(m_ctx.codigoControl()), ModoCerrojo::Exclusivo}};
    // The signature includes the modes, so a shared and an exclusive hold of one key differ. With
    // K for the invoices' key and P for the provider's, a provider's set gives "K|c|P|x|" and a
    // consolidated one "K|x|".
    QString firma;
    for (const auto &[c, modo] : claves)
        firma += c + (modo == ModoCerrojo::Compartido ? QStringLiteral("|c|") : QStringLiteral("|x|"));
    if (!m_cerrojos.empty() && m_clave == firma)
        return true;
    // The old locks go before a new one is asked for, so a load does not wait for one table while
    // keeping others from another.
    liberar();
    const QString aviso = k == claveTurnoFacturas() ? kMsgEsperaFacturas : kMsgEsperaArchivo + codigoTipo(tipo);
    // Locks gather here first: on a cancelled wait or a DbError those already obtained are
    // destroyed with the vector, and the members stay empty.
    std::vector<std::unique_ptr<CerrojoRemision>> tomados;
    bool avisado = false;
    try {
        for (const auto &[c, modo] : claves) {
            std::unique_ptr<CerrojoRemision> cerrojo =
                m_ctx.db->dialecto().cerrojos().cerrojo(*m_ctx.db, c, EspacioCerrojo::Facturas, modo);
            // Said once, whichever key it waits for, with who holds it: a
            // load of another workstation, or a session whose write of the
            // invoices has not ended (an SQL tool's open transaction).
            if (!cerrojo->intentar()) {
                // std::exchange returns the old value while setting the flag, so a second key that
                // also has to wait adds no further notice.
                if (!std::exchange(avisado, true)) {
                    m_ctx.monitor.lineaPaso(aviso);
                    decirQuienTiene(c);
                }
                if (!cerrojo->esperar(m_ctx.monitor))
                    return false;
            }
            tomados.push_back(std::move(cerrojo));
        }
    } catch (const DbError &ex) {
        throw FallaArchivo(ex);
    }
    m_cerrojos = std::move(tomados);
    m_clave = firma;
    return true;
}

void TurnoArchivo::decirQuienTiene(const QString &clave)
{
    QString quien;
    try {
        // Caught here because tomar calls this inside its own try: a failure to name the holder
        // would otherwise become a FallaArchivo and end the file.
        quien = m_ctx.db->dialecto().cerrojos().describirQuienTiene(*m_ctx.db, clave, EspacioCerrojo::Facturas);
    } catch (const DbError &) {
        // Who it is goes unsaid; the wait is the same.
    }
    if (!quien.isEmpty())
        m_ctx.monitor.lineaPaso(QStringLiteral("      ") + quien);
}

void TurnoArchivo::liberar()
{
    // The provider's first, then the invoices' one.
    while (!m_cerrojos.empty()) {
        // With nothing held the loop does not run, so a call after an earlier release, such as the
        // destructor's, changes nothing.
        m_cerrojos.back()->liberar();
        m_cerrojos.pop_back();
    }
    m_clave.clear();
}

} // namespace norvane
