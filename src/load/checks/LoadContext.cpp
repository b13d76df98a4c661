/*
 * Builds and resets the state that the steps of a run share. The constructor fixes the date and
 * chooses where cross-checks go: the database, or SinAlmacen, which fails on each query.
 * reiniciarControl clears what belongs to one control file, and MatrizCodIps translates provider
 * codes within that set.
 */
#include "load/checks/LoadContext.h"

#include "common/MonitorProceso.h"
#include "db/Database.h"
#include "db/DbError.h"

namespace norvane {

const QString kMsgEsperaEscritura =
    QStringLiteral("      Esperando la base de datos… otro equipo está escribiendo en ella; el cargue sigue cuando termine");

namespace {

// The cross-checks of a run without a database: every one is a failure.
class SinAlmacen : public ConsultasAlmacen
{
public:
    // Throwing keeps a missing database from looking like a record that was not found. As it does
    // not return, the overrides need no return value.
    [[noreturn]] static void fallar()
    {
        throw DbError(QStringLiteral("validación"), QStringLiteral("no hay conexión con la base de datos"));
    }
    std::optional<PersonaAlmacenada> persona(QStringView, QStringView, QStringView) override { fallar(); }
    bool facturaAlmacenada(QStringView, QStringView, QStringView) override { fallar(); }
    InicioFactura inicioFactura(QStringView, QStringView) override { fallar(); }
    std::optional<DocumentoAsociado> facturaAsociada(int, QStringView, QStringView, QStringView, QStringView,
                                                     const QDate &) override
    {
        fallar();
    }
};

} // namespace

void MatrizCodIps::cargar(const QString &codigoArchivo, const QString &codigoBD)
{
    if (codigoArchivo.isEmpty() || m_indice.contains(Clave{codigoArchivo}))
        return;
    m_codigos.append(codigoArchivo);
    m_almacenados.append(codigoBD);
    // The key must view the text held in m_codigos, not the caller's, which may go away. The
    // characters stay in place when the list grows, because only the QString objects move.
    m_indice.insert(Clave{m_codigos.last()}, m_codigos.size() - 1);
}

QString MatrizCodIps::buscar(QStringView codigoArchivo) const
{
    const auto it = m_indice.constFind(Clave{codigoArchivo});
    return it == m_indice.cend() ? QString() : m_almacenados.at(*it);
}

void MatrizCodIps::vaciar()
{
    // The index goes first, since its keys view the characters of m_codigos.
    m_indice.clear();
    m_codigos.clear();
    m_almacenados.clear();
}

namespace {

// A run always has a "today": the server's date, or else the workstation's.
ParametrosCarga conFechaSistema(ParametrosCarga p)
{
    // Done before the parameters are stored, because parametros is const afterwards.
    if (!p.FechaSistema.isValid())
        p.FechaSistema = QDate::currentDate();
    return p;
}

} // namespace

LoadContext::LoadContext(LoadVariant v, ParametrosCarga p, const Database *base, MonitorProceso &m)
    : variante(std::move(v)), parametros(conFechaSistema(std::move(p))), db(base), monitor(m),
      inicioCorrida(base ? base->FechaServidor().value_or(QDateTime()) : QDateTime())
{
    // corridaValidacion() reads parametros and inicioCorrida, so it is called in the body, when
    // both are set.
    if (db)
        m_almacen = std::make_unique<ConsultasAlmacenBD>(*db, corridaValidacion());
    else
        m_almacen = std::make_unique<SinAlmacen>();
}

LoadContext::~LoadContext() = default;

QString LoadContext::codigoControl() const
{
    return MatrizControl.isEmpty() ? QString() : MatrizControl.first().codigo;
}

QString LoadContext::fechaRemisionDe(QStringView tipo) const
{
    // The first matching entry wins and the comparison is exact, so the type must be given in
    // upper case, as MatrizControl keeps it.
    for (const EntradaControl &e : MatrizControl)
        if (e.tipo == tipo)
            return e.fechaRemision;
    return {};
}

std::function<void()> LoadContext::avisoEspera(const QString &que)
{
    // The text is copied but the context is held by pointer, so the callback must not outlive it.
    return [this, que] { monitor.lineaPaso(kMsgEsperaEscritura + QStringLiteral(" (") + que + u')'); };
}

// Call it before each control file is read. Members of the whole run, such as codigos, rechazos
// and pasoFallido, keep their values; a new member that belongs to one set has to be cleared here,
// or it passes into the next.
void LoadContext::reiniciarControl()
{
    MatrizControl.clear();
    RipsIPS = false;
    RipsEAS = false;
    matrizCodIps.vaciar();
    FechaInicioAF.clear();
    PeriodoInforme.clear();
    CodInstitucion.clear();
    ClaveRemision.clear();
    CodRemision.clear();
    FechaReporte = QDate();
    RemisionCorreccion.clear();
    ResultadoCargue = QStringLiteral("OK");
    ArchivoRechazos.clear();
    CodReporte = QStringLiteral("2103160");
    NombreIPS.clear();
    CodMedicamento.clear();
    calidad.reiniciar();
    archivosIlegibles.clear();
    // A set loaded again later in the run replaces its quality rows.
    m_calidadRenovada.clear();
    RegistroActual.clear();
    NumRegistro = 0;
}

} // namespace norvane
