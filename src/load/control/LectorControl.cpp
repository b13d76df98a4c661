#include "load/control/LectorControl.h"

#include "common/LectorLineas.h"
#include "common/MonitorProceso.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "db/TransaccionEscritura.h"
#include "load/checks/GrillaRechazos.h"
#include "load/checks/LoadContext.h"
#include "load/checks/Rechazos.h"
#include "load/checks/ReglasTexto.h"
#include "load/control/BloqueoCargue.h"
#include "load/control/CierreCargue.h"
#include "load/control/Remision.h"
#include "load/readers/ArchivosDatos.h"
#include "load/readers/LectorDatos.h"
#include "load/storage/AlmacenRegistros.h"
#include "load/storage/GrillasResultado.h"

namespace norvane {

const QString kMsgCodigoRequerido = QStringLiteral("Código de Institución Debe ser Relacionado");
const QString kMsgCodigoLongitud = QStringLiteral("Código Institución Excede Longitud Máxima");
const QString kMsgFechaRequerida = QStringLiteral("Fecha Remisión es Requerida");
const QString kMsgFechaFormato = QStringLiteral("Formato de Fecha No Válido");
const QString kMsgFechaLongitud = QStringLiteral("Fecha Remisión Excede Longitud Máxima");
const QString kMsgFechaFutura = QStringLiteral("Fecha De Remisión mayor a la Fecha Actual");
const QString kMsgArchivoLongitud = QStringLiteral("Código Archivo Excede Longitud Máxima");
const QString kMsgArchivoRequerido = QStringLiteral("Código Archivo es Requerido");
const QString kMsgArchivoNoReconocido = QStringLiteral("Código del Archivo No Reconocido");
const QString kMsgTotalRequerido = QStringLiteral("Total de Registros Debe ser Relacionado");
const QString kMsgTotalLongitud = QStringLiteral("Total de Registros Excede Longitud Máxima");
const QString kMsgTotalNumerico = QStringLiteral("Campo 'Total de Registros' Debe ser Numérico");
const QString kMsgControlVacio = QStringLiteral("Archivo de control vacío");

namespace {

const QString kErrorProceso = QStringLiteral("      Error Proceso: ");
const QString kTodas = QStringLiteral("Todas las instituciones");

bool esBlanca(const QString &linea)
{
    for (QChar c : linea)
        if (c != u' ')
            return false;
    return true;
}

bool tipoReconocido(const QString &tipo)
{
    static const QStringList tipos = {QStringLiteral("AU"), QStringLiteral("AT"), QStringLiteral("AP"),
                                      QStringLiteral("AC"), QStringLiteral("AH"), QStringLiteral("AM"),
                                      QStringLiteral("AN"), QStringLiteral("AF"), QStringLiteral("US"),
                                      QStringLiteral("AD")};
    return tipos.contains(tipo);
}

// The four fields of a line, each trimmed; a field that the line lacks is
// empty, and the fourth ends at the next comma.
std::array<QString, 4> campos(QStringView linea)
{
    std::array<QString, 4> c;
    qsizetype inicio = 0;
    for (int k = 0; k < 4 && inicio <= linea.size(); ++k) {
        const qsizetype coma = linea.indexOf(u',', inicio);
        const qsizetype fin = coma < 0 ? linea.size() : coma;
        c[size_t(k)] = linea.mid(inicio, fin - inicio).trimmed().toString();
        inicio = coma < 0 ? linea.size() + 1 : coma + 1;
    }
    return c;
}

class Control
{
public:
    Control(LoadContext &ctx, const QString &archivo, EntornoControl &entorno)
        : m_ctx(ctx), m_archivo(archivo), m_carpeta(carpetaDe(archivo)), m_nombre(nombreDe(archivo)),
          m_entorno(entorno)
    {
    }

    ResultadoControl leer();

private:
    void error(const QString &texto) { m_ctx.monitor.lineaPaso(kErrorProceso + texto); }
    bool cancelado() const { return m_ctx.monitor.cancelado(); }
    void rechazar(const QString &mensaje);
    // The cells of the control file wait for escribirCeldas().
    void celda(int fila, const QString &valor);
    void escribirCeldas();
    void validar(EntradaControl &e, const std::array<QString, 4> &c);
    // True when an earlier line named the same data file.
    bool repetido(const QString &archivo) const;
    // False when the remission check refused or could not run: the control
    // file ends.
    bool verificarRemision();
    // Without a remission check the set's own key (the first line's code
    // and remission number) keys its statistics.
    void claveDelConjunto();
    // False when the line's data file is missing.
    bool archivoDatos(const EntradaControl &e);
    void reconocer(const EntradaControl &e);
    void buscarCodigo(const EntradaControl &e);
    // Takes the locks of the set's remissions (waiting for another load of
    // them); false when cancelled meanwhile, or when they cannot be asked
    // for (logged, the run failed).
    bool reservar(BloqueoCargue &bloqueo);
    // The run's listing starts afresh (EntornoControl::nuevoListado), once.
    void nuevoListado();
    void cargar();
    void terminar(ResultadoControl &r);

    LoadContext &m_ctx;
    const QString m_archivo;
    const QString m_carpeta;
    const QString m_nombre;
    EntornoControl &m_entorno;
    // strError: the last message; empty after a code that was found.
    QString m_error;
    std::unique_ptr<SqlQuery> m_celdas;
    struct Celda
    {
        int fila;
        qint64 linea;
        QString valor;
    };
    std::vector<Celda> m_celdasPendientes;
    std::unique_ptr<SqlQuery> m_institucion;
    std::unique_ptr<SqlQuery> m_administradora;
    bool m_faltaArchivo = false;
    bool m_listadoNuevo = false;
};

void Control::nuevoListado()
{
    if (m_listadoNuevo || !m_entorno.nuevoListado)
        return;
    m_listadoNuevo = true;
    m_entorno.nuevoListado();
}

void Control::rechazar(const QString &mensaje)
{
    m_error = mensaje;
    if (m_ctx.rechazos)
        m_error = m_ctx.rechazos->rechazarControl(m_ctx, m_ctx.NumRegistro, mensaje, m_ctx.RegistroActual);
}

void Control::celda(int fila, const QString &valor)
{
    if (m_ctx.db)
        m_celdasPendientes.push_back({fila, m_ctx.NumRegistro, valor});
}

void Control::escribirCeldas()
{
    if (!m_ctx.db || m_celdasPendientes.empty())
        return;
    const auto celdas = std::exchange(m_celdasPendientes, {});
    try {
        // All at once under the write lock: a load that waits for another
        // writer says so instead of waiting in silence at every cell.
        escribirConEspera(*m_ctx.db, m_ctx.avisoEspera(QStringLiteral("celdas del archivo de control")),
                          "celdas del archivo de control", [&] {
                              if (!m_celdas)
                                  m_celdas = std::make_unique<SqlQuery>(
                                      *m_ctx.db,
                                      QStringLiteral("INSERT INTO Rips_MatArchivos (Sesion_Cargue, Fila, Num_Linea, "
                                                     "Valor) VALUES (?, ?, ?, ?)"),
                                      "celdas del archivo de control");
                              m_celdas->descartarEnlaces();
                              for (const Celda &c : celdas)
                                  m_celdas->bind(m_entorno.SesionCargue).bind(c.fila).bind(c.linea).bind(c.valor).exec();
                          });
    } catch (const DbError &e) {
        const QString causa = e.causa();
        error(causa.isEmpty() ? e.mensaje() : QStringLiteral("no se guardaron las celdas del archivo de control: ") + causa);
    }
}

void Control::validar(EntradaControl &e, const std::array<QString, 4> &c)
{
    // 1: provider or administrator code
    if (c[0].isEmpty()) {
        rechazar(kMsgCodigoRequerido);
    } else if (c[0].size() > 12) {
        rechazar(kMsgCodigoLongitud);
    } else {
        e.codigo = c[0];
        celda(1, e.codigo);
    }
    // 2: remission date
    const QDate fecha = fechaDiaPrimero(c[1]);
    if (c[1].isEmpty() && m_ctx.variante.fechaRemisionRequerida) {
        rechazar(kMsgFechaRequerida);
    } else if (!fecha.isValid()) {
        rechazar(kMsgFechaFormato);
    } else if (c[1].size() > 10) {
        rechazar(kMsgFechaLongitud);
    } else if (fecha > m_ctx.FechaSistema()) {
        rechazar(kMsgFechaFutura);
    } else {
        e.fechaRemision = c[1];
        celda(5, e.fechaRemision);
    }
    // 3: data file code, a RIPS file's (rechazoLineaControl)
    e.tipo = c[2].left(2).toUpper();
    e.archivo = c[2] + QStringLiteral(".txt");
    if (repetido(e.archivo)) {
        // Read once: a second reading would store every record twice.
        rechazar(QStringLiteral("Archivo ") + e.archivo + QStringLiteral(" Repetido en el Control"));
        e.tipo.clear();
        e.archivo.clear();
    } else {
        celda(2, e.tipo);
        celda(3, e.archivo);
    }
    // 4: record count
    e.registros = QStringLiteral("0");
    if (c[3].isEmpty()) {
        rechazar(kMsgTotalRequerido);
    } else if (c[3].size() > 10) {
        rechazar(kMsgTotalLongitud);
    } else if (!esNumero(c[3])) {
        rechazar(kMsgTotalNumerico);
    } else {
        e.registros = c[3];
        celda(4, e.registros);
    }
}

bool Control::repetido(const QString &archivo) const
{
    for (qsizetype i = 0; i + 1 < m_ctx.MatrizControl.size(); ++i)
        if (m_ctx.MatrizControl.at(i).archivo.compare(archivo, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Control::verificarRemision()
{
    const EntradaControl &primera = m_ctx.MatrizControl.first();
    const QDate fecha = fechaDiaPrimero(primera.fechaRemision);
    if (primera.archivo.isEmpty() || !fecha.isValid()) {
        error(QStringLiteral("no se puede formar la remisión: el código de archivo o la fecha de la primera línea "
                             "fueron rechazados"));
        rechazar(m_error);
        return false;
    }
    QString remision = NumeroRemision(primera.archivo);
    QString mensaje;
    if (VerificaRemision(m_ctx, primera.codigo.trimmed(), remision, mensaje, fecha))
        return true;
    rechazar(mensaje);
    return false;
}

void Control::claveDelConjunto()
{
    const EntradaControl &primera = m_ctx.MatrizControl.first();
    m_ctx.CodInstitucion = primera.codigo.trimmed();
    m_ctx.ClaveRemision = m_ctx.CodInstitucion + NumeroRemision(primera.archivo);
}

bool Control::archivoDatos(const EntradaControl &e)
{
    if (e.archivo.isEmpty())
        return true;
    const QString ruta = buscarArchivoDatos(m_carpeta, e.archivo);
    qint64 registros = 0;
    if (ruta.isEmpty()) {
        m_faltaArchivo = true;
        // A folder of the file's name is no missing file either.
        if (const QString causa = causaSinArchivoDatos(m_carpeta, e.archivo); !causa.isEmpty())
            rechazar(QStringLiteral("No se puede leer el archivo ") + e.archivo + QStringLiteral(": ") +
                     causa);
        else
            rechazar(QStringLiteral("Archivo ") + e.archivo + QStringLiteral(" No se Encuentra"));
        return false;
    }
    QString causa;
    if (!contarRegistros(ruta, registros, [this] { return cancelado(); }, &causa)) {
        // There but unreadable: the operator fixes a permission or a disk, not a missing file.
        m_ctx.archivosIlegibles.insert(e.archivo);
        m_faltaArchivo = true;
        rechazar(QStringLiteral("No se puede leer el archivo ") + e.archivo + QStringLiteral(": ") + causa);
        return false;
    }
    if (double(registros) != valNumero(e.registros))
        rechazar(QStringLiteral("Registros En Archivo ") + e.archivo + QStringLiteral(": ") +
                 QString::number(registros) + QStringLiteral(". Registros en Control: ") + e.registros);
    return true;
}

void Control::reconocer(const EntradaControl &e)
{
    if (e.codigo.size() < 7) {
        if (!m_ctx.RipsEAS)
            m_ctx.monitor.lineaPaso(QStringLiteral("      Reconocido como Estructura EAS"));
        m_ctx.RipsEAS = true;
    } else {
        if (!m_ctx.RipsIPS)
            m_ctx.monitor.lineaPaso(QStringLiteral("      Reconocido como Estructura IPS"));
        m_ctx.RipsIPS = true;
    }
}

void Control::buscarCodigo(const EntradaControl &e)
{
    const bool ips = m_ctx.RipsIPS;
    m_error = ips ? QStringLiteral("Codigo Prestador ") : QStringLiteral("Codigo Administrador ");
    const bool todas = e.codigo == kCodigoConsolidado;
    QString nombre;
    bool encontrado = todas;
    if (!todas) {
        if (!m_ctx.db)
            return;
        try {
            std::unique_ptr<SqlQuery> &q = ips ? m_institucion : m_administradora;
            if (!q) {
                const Dialect &d = m_ctx.db->dialecto();
                q = std::make_unique<SqlQuery>(
                    *m_ctx.db,
                    ips ? d.limitar(QStringLiteral("SELECT Nombre_Institucion FROM Institucion WHERE Cod_Institucion "
                                                   "= ? OR Cod_Institucion_Ant = ? OR ") +
                                        d.subcadena(QStringLiteral("Cod_Institucion"), QStringLiteral("1"),
                                                    QStringLiteral("10")) +
                                        QStringLiteral(" = ?"),
                                    1)
                        : d.limitar(QStringLiteral("SELECT Nombre_EAS FROM Administradoras_Salud WHERE Cod_EAS = ?"),
                                    1),
                    "código del archivo de control");
            }
            q->bind(e.codigo);
            if (ips)
                q->bind(e.codigo).bind(e.codigo);
            q->exec();
            encontrado = q->next();
            if (encontrado)
                nombre = q->value(0).toString();
            q->terminar();
        } catch (const DbError &ex) {
            error(ex.mensaje());
            return;
        }
    }
    if (!encontrado) {
        rechazar(m_error + QStringLiteral("«") + e.codigo + QStringLiteral("» No Existe"));
        return;
    }
    if (m_ctx.MatrizControl.size() == 1) {
        const QString mostrado = todas ? kTodas : nombre;
        m_ctx.monitor.lineaPaso(QStringLiteral("         ") + mostrado);
        m_ctx.NombreIPS = e.codigo + QStringLiteral(" - ") + mostrado;
    }
    m_error.clear();
}

bool Control::reservar(BloqueoCargue &bloqueo)
{
    try {
        return bloqueo.tomar(m_ctx, remisionesDelConjunto(m_ctx));
    } catch (const DbError &e) {
        const QString causa = e.causa();
        error(QStringLiteral("no se pudo reservar la remisión para el cargue: ") + (causa.isEmpty() ? e.mensaje() : causa));
        m_ctx.pasoFallido = true;
        return false;
    }
}

void Control::cargar()
{
    const QString codigo = m_ctx.codigoControl().trimmed();
    QSet<QString> remisiones;
    for (const EntradaControl &e : std::as_const(m_ctx.MatrizControl))
        if (!e.archivo.isEmpty())
            remisiones.insert(claveArchivo(e));
    EliminaRestosValidacion(m_ctx, remisiones);
    const bool purgar = m_ctx.soloValidar() || m_ctx.variante.purgarValidacion;
    ResumenLectura lectura;
    try {
        lectura = LeerArchivosDescipcionRips(m_ctx, m_entorno.almacen, m_carpeta, m_entorno.ruta, m_entorno.enHilos);
    } catch (...) {
        // The file in hand is rolled back, and the run's "V" rows go
        // however the reading ends.
        m_entorno.almacen.abandonarArchivo();
        if (purgar)
            EliminaTemporales(m_ctx);
        throw;
    }
    // A set with a missing data file is incomplete: it is recorded with
    // rejections.
    if (m_faltaArchivo)
        m_ctx.ResultadoCargue = QStringLiteral("RE");
    if (m_ctx.RipsIPS && !lectura.cancelado && !cancelado()) {
        const bool contratado = m_ctx.TipoCargue() == 3 || m_ctx.TipoCargue() == 4;
        switch (m_ctx.variante.estadoRemision) {
        case EstadoRemision::SegunTipo:
            if (contratado)
                RegistraRipsEstado(m_ctx);
            else
                RegistraRipsPrevalidado(m_ctx);
            break;
        case EstadoRemision::SoloPrevalidado:
            RegistraRipsPrevalidado(m_ctx);
            break;
        case EstadoRemision::Ninguno:
            break;
        }
    }
    if (purgar)
        EliminaTemporales(m_ctx);
    AnalizaTablasCargadas(m_ctx);
    CopiaRipsCarpeta(m_ctx, codigo, m_ctx.PeriodoInforme, m_archivo);
}

ResultadoControl Control::leer()
{
    ResultadoControl r;
    MonitorProceso &m = m_ctx.monitor;
    m.lineaPaso(QStringLiteral("Verificando archivo de control ") + m_nombre + QStringLiteral(" ..."));
    const QString archivoRechazos = m_ctx.ArchivoRechazos;
    m_ctx.reiniciarControl();
    m_ctx.ArchivoRechazos = archivoRechazos;

    LectorLineas lector;
    if (!lector.abrir(m_archivo)) {
        nuevoListado();
        error(QStringLiteral("no se puede abrir el archivo de control ") + m_nombre + QStringLiteral(": ") +
              lector.error());
        rechazar(QStringLiteral("No se puede leer el archivo de control ") + m_nombre);
        terminar(r);
        return r;
    }
    bool verificada = false;
    QString linea;
    while (!cancelado() && lector.siguiente(linea)) {
        if (esBlanca(linea))
            continue;
        m_ctx.RegistroActual = linea;
        ++m_ctx.NumRegistro;
        if (const QString rechazo = rechazoLineaControl(linea, lector.cortada()); !rechazo.isEmpty()) {
            // A damaged or foreign line: the set is judged by its entries, so
            // the gate stays as they left it.
            const QString puerta = m_error;
            rechazar(rechazo);
            m_error = puerta;
            m.cederInterfaz();
            continue;
        }
        if (m_ctx.MatrizControl.isEmpty()) {
            m.lineaPaso(QStringLiteral("      Institución/EAS: ") + linea.section(u',', 0, 0).trimmed());
            m.lineaProceso(QStringLiteral("Realizando Importación Archivo ") + m_nombre);
        }
        m_ctx.MatrizControl.append(EntradaControl{});
        EntradaControl &e = m_ctx.MatrizControl.last();
        validar(e, campos(linea));
        if (!verificada && m_ctx.variante.sinVerificacionRemision) {
            verificada = true;
            claveDelConjunto();
        } else if (!verificada) {
            verificada = true;
            if (!verificarRemision()) {
                nuevoListado();
                escribirCeldas();
                if (m_entorno.control)
                    AjustarGrilla(*m_entorno.control);
                m_ctx.CodReporte = QStringLiteral("2103160");
                return r;
            }
        }
        const bool hayArchivo = archivoDatos(e);
        reconocer(e);
        // The data grids take the layout the set counts as so far; the
        // provider layout wins.
        if (m_entorno.grillas)
            AjustaGrillasRIPS(*m_entorno.grillas, m_ctx.RipsIPS ? Estructura::IPS : Estructura::EAS);
        // The base lets a found code reopen the gate after a missing file.
        if (hayArchivo || !m_ctx.variante.archivoFaltanteCierraPuerta)
            buscarCodigo(e);
        m.cederInterfaz();
    }
    if (!lector.error().isEmpty())
        error(QStringLiteral("no se puede leer el archivo de control ") + m_nombre + QStringLiteral(": ") +
              lector.error());
    // Lines without a single entry among them describe no set.
    const bool puerta = m_error.isEmpty() && (m_ctx.NumRegistro == 0 || !m_ctx.MatrizControl.isEmpty());
    const bool cargable = puerta && (m_ctx.RipsIPS || m_ctx.RipsEAS) && !m_ctx.MatrizControl.isEmpty();
    // Another workstation loading the same remission is waited for before
    // anything of this set is written: two loads at once would each store
    // it, neither seeing the other's rows. A cancel, before or while
    // waiting, goes on as before: the reader stops at once.
    auto bloqueo = std::make_unique<BloqueoCargue>();
    bool fallaReserva = false;
    bool esperaCancelada = false;
    if (cargable && !cancelado() && !reservar(*bloqueo)) {
        fallaReserva = !cancelado();
        esperaCancelada = cancelado();
    }
    // The operator's earlier listing goes only once the remissions are
    // held: another load of them by the same operator has written its own.
    if (!esperaCancelada)
        nuevoListado();
    escribirCeldas();
    if (m_ctx.NumRegistro == 0 && lector.error().isEmpty() && !cancelado()) {
        rechazar(kMsgControlVacio);
        if (m_entorno.control)
            AjustarGrilla(*m_entorno.control);
        terminar(r);
        if (m_entorno.bloqueo)
            *m_entorno.bloqueo = std::move(bloqueo);
        return r;
    }
    // A refused control file loads nothing: the window opens on its reasons,
    // not on empty data grids that read as a clean load.
    r.panelArchivos = puerta || cancelado();
    if (cargable && !fallaReserva) {
        cargar();
        r.cargado = true;
    } else if (cargable) {
        // The lock could not be asked for: nothing of the set is loaded.
    } else if (!puerta && m_entorno.control) {
        AjustarGrilla(*m_entorno.control);
    }
    terminar(r);
    if (m_entorno.bloqueo)
        *m_entorno.bloqueo = std::move(bloqueo);
    return r;
}

void Control::terminar(ResultadoControl &r)
{
    m_ctx.CodReporte = QStringLiteral("2103160");
    r.cancelado = cancelado();
    if (r.cancelado) {
        CancelarCargue(m_ctx, m_entorno.control);
        m_ctx.monitor.mostrarBotonImprimir(true);
    } else {
        m_ctx.monitor.lineaProceso(QString());
    }
}

} // namespace

QString rechazoLineaControl(QStringView linea, bool cortada)
{
    if (cortada)
        return kMsgLineaDemasiadoLarga;
    const qsizetype n = linea.count(u',') + 1;
    if (n < 4)
        return QStringLiteral("Línea con %1 %2: una línea de control tiene cuatro (código, fecha de remisión, código "
                              "de archivo y total de registros)")
            .arg(n)
            .arg(n == 1 ? QStringLiteral("campo") : QStringLiteral("campos"));
    const QString codigo = campos(linea)[2];
    if (codigo.size() > 8)
        return kMsgArchivoLongitud;
    if (codigo.isEmpty())
        return kMsgArchivoRequerido;
    // Letters and digits only: the code never names another folder.
    if (!codigoArchivoValido(codigo) || !tipoReconocido(codigo.left(2).toUpper()))
        return kMsgArchivoNoReconocido;
    return {};
}

ResultadoControl LeerArchivoRips(LoadContext &ctx, const QString &archivo, EntornoControl &entorno)
{
    Control c(ctx, archivo, entorno);
    return c.leer();
}

} // namespace norvane
