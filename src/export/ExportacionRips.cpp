/*
 * Takes a RIPS export from the operator's choices to the control file. RevisarSeleccion vets and
 * trims the chosen files before a run; ejecutar then gathers the remissions to treat apart, asks
 * for the users file name and passes each chosen file to MotorExportacion. The accepted name sets
 * m_sufijo and m_rutaArchivo, and its folder goes into a static shared by all instances; rutaDe
 * builds the other paths from suffix and folder, so the users file has to come first. Results
 * collect in ResultadoExportacion, from which the control file is written last. A failure thrown
 * as ErrorExportacion ends the sequence before that file counts as written.
 */
#include "export/ExportacionRips.h"

#include "common/ArchivosBaseSqlite.h"
#include "common/LectorLineas.h"
#include "common/Mensajes.h"
#include "common/MonitorProceso.h"
#include "common/Utilidades.h"
#include "db/CachePaginas.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/LecturaConsistente.h"
#include "export/ArchivoExportacion.h"
#include "export/CodigoEntidad.h"
#include "export/CopiasReemplazadas.h"
#include "export/FormasCampo.h"
#include "export/RemisionesEnCargue.h"
#include "export/RemisionesSinFactura.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace norvane {

const QString kCaptionExportacion = QStringLiteral("Criterios Para Exportación de RIPS a MinSalud");

namespace {

const QString kProducto = QStringLiteral("Norvane");
constexpr int kCachePaginasExportacionKiB = 16384;
const QString kCrLf = QStringLiteral("\r\n");

bool alguno(const SeleccionArchivos &s, std::initializer_list<int> items)
{
    for (int i : items)
        if (s.test(i))
            return true;
    return false;
}

// Both ends are included. The range follows the numeric values of the kItem constants, so
// reordering them changes which files satisfy the checks in RevisarSeleccion.
bool algunoEntre(const SeleccionArchivos &s, int desde, int hasta)
{
    for (int i = desde; i <= hasta; ++i)
        if (s.test(i))
            return true;
    return false;
}

// cuantos chooses the file kinds listed: 9 gives all of them, 8 leaves out the grouped description
// (index 7), and another value gives the first six.
QString lista(const QString &introduccion, int cuantos)
{
    // The order matters, since the lines are picked by index below.
    static const QStringList lineas = {
        QStringLiteral("* Consulta"),
        QStringLiteral("* Procedimientos"),
        QStringLiteral("* Prestación de servicios de urgencia"),
        QStringLiteral("* Hospitalización"),
        QStringLiteral("* Recién nacidos"),
        QStringLiteral("* Medicamentos"),
        QStringLiteral("* Transacciones de servicios facturados"),
        QStringLiteral("* Descripción agrupada de los servicios de salud prestados"),
        QStringLiteral("* Otros servicios"),
    };
    QStringList l = lineas.mid(0, 6);
    if (cuantos == 9)
        l << lineas.mid(6, 3);
    else if (cuantos == 8)
        l << lineas.at(6) << lineas.at(8);
    return introduccion + kCrLf + kCrLf + l.join(kCrLf);
}

const QString kTextoC = QStringLiteral(
    "Para exportar «Archivo de control» debe seleccionar al menos uno de los siguientes archivos:");
const QString kTextoT = QStringLiteral(
    "Para exportar «Valores totales por concepto» debe seleccionar al menos uno de los siguientes archivos:");
const QString kTextoU = QStringLiteral(
    "Para exportar «Usuarios de los servicios de salud» debe seleccionar al menos uno de los siguientes archivos:");

Mensaje aviso(const QString &titulo, const QString &texto)
{
    return Mensaje{Icono::Advertencia, titulo, texto};
}

Mensaje informacion(const QString &texto)
{
    return Mensaje{Icono::Informacion, kProducto, texto};
}

} // namespace

// The checks run in sequence and the first blocking one ends them, so each can rely on those
// before it. For example, an origin outside the provider pair with CT, US, AC and AF chosen passes
// every stop, then loses AF with an information message, and comes back as CT, US and AC with
// detener false.
ChequeoSeleccion RevisarSeleccion(std::optional<OrigenExportacion> origen, SeleccionArchivos s)
{
    ChequeoSeleccion r;
    r.seleccion = s;
    // A stop returns r.seleccion as the operator left it, because files dropped further down are
    // cleared in s alone. Information messages added earlier stay in front of the warning.
    auto parar = [&r](Mensaje m) {
        r.mensajes << m;
        r.detener = true;
        return r;
    };
    if (!origen)
        return parar(aviso(kTituloMensajes, QStringLiteral("Seleccione el origen de la Información para obtener "
                                                          "los archivos RIPS a exportar.")));
    if (s.none())
        return parar(aviso(kCaptionExportacion,
                           QStringLiteral("Debe seleccionar al menos un archivo para realizar la exportación")));
    // This check and the next tie the detail files to both CT and US. Choosing kItemAM alone stops
    // here for the control file; once CT is added, the next check asks for the users file.
    if (algunoEntre(s, kItemUS, kItemAM) && !s.test(kItemCT))
        return parar(aviso(kCaptionExportacion, QStringLiteral("Debe Seleccionar Necesariamente el Archivo de Control")));
    if ((s.test(kItemCT) || algunoEntre(s, kItemAC, kItemAM)) && !s.test(kItemUS))
        return parar(aviso(kCaptionExportacion, QStringLiteral("Debe Seleccionar Necesariamente el Archivo de Usuarios")));
    // These two origins share the provider rules, under which more kinds of file count as detail.
    // Any other origin follows the insurer rules, limited to the range from AC to AM.
    const bool prestador = *origen == OrigenExportacion::Contratado || *origen == OrigenExportacion::Consolidado;
    if (s.test(kItemCT)) {
        if (prestador && !algunoEntre(s, kItemAC, kItemAT))
            return parar(aviso(kCaptionExportacion, lista(kTextoC, 9)));
        if (!prestador && !algunoEntre(s, kItemAC, kItemAM))
            return parar(aviso(kCaptionExportacion, lista(kTextoC, 6)));
    }
    // For a provider the totals file is dropped with a notice and the checks go on; for an insurer
    // it needs at least one detail file to add up, so its absence stops the run.
    if (s.test(kItemAX)) {
        if (prestador) {
            r.mensajes << informacion(QStringLiteral("La opción «Valores totales por concepto» no tiene aplicación "
                                                     "en la exportación del consolidado de RIPS"));
            s.reset(kItemAX);
        } else if (!algunoEntre(s, kItemAC, kItemAM)) {
            return parar(aviso(kCaptionExportacion, lista(kTextoT, 6)));
        }
    }
    // The grouped description does not count as a reason to export users, which is why a provider
    // sees the list of eight here and the list of nine for the control file. CT, US and AD alone
    // pass the control check and stop at this one.
    if (s.test(kItemUS)) {
        if (prestador && !algunoEntre(s, kItemAC, kItemAF) && !s.test(kItemAT))
            return parar(aviso(kCaptionExportacion, lista(kTextoU, 8)));
        if (!prestador && !algunoEntre(s, kItemAC, kItemAM))
            return parar(aviso(kCaptionExportacion, lista(kTextoU, 6)));
    }
    // Files that belong to the provider set are cleared one by one with a notice each, not
    // refused. This comes after the stops, so the operator sees these notices only when the run
    // can go ahead.
    if (!prestador) {
        const std::pair<int, const char16_t *> solo[] = {
            {kItemAF, u"La opción «Transacción de servicios facturados» sólo aplica a la exportación del "
                      u"consolidado de RIPS"},
            {kItemAD, u"La opción «Descripción agrupada de los servicios de salud prestados» sólo aplica a la "
                      u"exportación del consolidado de RIPS"},
            {kItemAT, u"La opción «Otros servicios» sólo aplica a la exportación del consolidado de RIPS"},
        };
        for (const auto &[item, texto] : solo) {
            if (s.test(item)) {
                r.mensajes << informacion(QString::fromUtf16(texto));
                s.reset(item);
            }
        }
    }
    // Only now does the reduced selection replace the original one in the result.
    r.seleccion = s;
    return r;
}

// With type US, the base name US000001 has 8 characters and passes, us000001 fails on its case and
// US alone on its length. The minimum of 3 leaves at least one character after the two-letter
// type, so the suffix of the set is not empty.
Mensaje RevisarNombreArchivo(const QString &ruta, const QString &tipoArchivo)
{
    const QString base = NombreArchivo(ruta);
    if (base.startsWith(tipoArchivo, Qt::CaseSensitive) && base.size() >= 3 && base.size() <= 8)
        return {};
    return Mensaje{Icono::Critico, kProducto,
                   QStringLiteral("La longitud del archivo debe ser entre 3 y 8 caracteres, comenzando por «")
                       + tipoArchivo + QStringLiteral("»")};
}

// Cuts the two-letter type off the base name and puts the letters of each file kind in its place:
// US000001.txt leads to CT000001.txt and so on. Files the operator did not select are checked too.
// The first refusal found is returned.
QString DerivadoDeLaBase(const QString &ruta)
{
    const QString carpeta = NombreDirectorio(ruta);
    const QString sufijo = NombreArchivo(ruta).mid(2);
    // CT is put in by hand; the other letters come from the descriptions, and an item without one
    // is skipped.
    QStringList letras{QStringLiteral("CT")};
    for (ItemArchivo item : OrdenEjecucion())
        if (const DescripcionArchivo *d = Descripcion(item))
            letras << d->letras;
    // The chosen path is checked as it stands because it may carry another extension, while the
    // derived names end in .txt.
    if (const QString r = RechazoDeEscritura(ruta); !r.isEmpty())
        return r;
    for (const QString &l : std::as_const(letras))
        if (const QString r = RechazoDeEscritura(QDir(carpeta).filePath(l + sufijo + QStringLiteral(".txt")));
            !r.isEmpty())
            return r;
    return {};
}

// Only control files with exactly six digits count, in upper or lower case. If the folder holds
// CT000007.txt and CT000012.txt, type US gives US000013.txt; gaps in the numbering are not filled.
QString NombrePropuesto(const QString &carpeta, const QString &tipoArchivo)
{
    static const QRegularExpression control(QStringLiteral("^CT([0-9]{6})\\.txt$"),
                                            QRegularExpression::CaseInsensitiveOption);
    int mayor = 0;
    // A blank folder is not listed, since QDir would take it for the current directory; the
    // proposal is then number 1.
    if (!carpeta.trimmed().isEmpty()) {
        for (const QString &nombre : QDir(carpeta).entryList(QDir::Files)) {
            const QRegularExpressionMatch m = control.match(nombre);
            if (m.hasMatch())
                mayor = std::max(mayor, m.captured(1).toInt());
        }
    }
    // After 999999 the numbering restarts at 1: a seventh digit would make a base name of 9
    // characters, which RevisarNombreArchivo refuses.
    const int numero = mayor < 999999 ? mayor + 1 : 1;
    return tipoArchivo + QStringLiteral("%1.txt").arg(numero, 6, 10, QLatin1Char('0'));
}

// The database, monitor and message interface are held by reference and must outlive this object.
ExportacionRips::ExportacionRips(const Database &db, MonitorProceso &monitor, InterfazMensajes &mensajes,
                                 PedirRuta pedirRuta)
    : m_db(db), m_monitor(monitor), m_mensajes(mensajes), m_pedirRuta(std::move(pedirRuta))
{
}

QString &ExportacionRips::DirectorioExportacion()
{
    static QString carpeta;
    return carpeta;
}

void ExportacionRips::IniciaVentanas()
{
    // The reset goes first because it empties the logs that the lines below write to.
    m_monitor.reiniciar();
    m_monitor.mostrar();
    m_monitor.fijarTitulo(QStringLiteral("Aplicación de Exportación de RIPS"));
    m_monitor.lineaPaso(QStringLiteral("Secuencia de Pasos para Exportación"));
    m_monitor.lineaPaso(QStringLiteral("   Seleccionando registros a exportar"));
    m_monitor.fijarRotulos(MonitorProceso::Rotulos::Exportacion);
}

// Repeats the dialog until a name passes both checks or the path comes back empty. Only an
// accepted name changes m_sufijo and m_rutaArchivo. The missing extension is looked for in the
// last path component alone, so a dot in a folder name does not count as one.
QString ExportacionRips::SeleccionaArchivo(const QString &aplicacion, const QString &tipoArchivo,
                                           const QString &sufijo, const QString &carpetaPrograma)
{
    m_monitor.fijarTitulo(QStringLiteral("Aplicación de Exportación de ") + aplicacion);
    m_monitor.lineaPaso(QStringLiteral("Secuencia de Pasos para Exportación de ") + aplicacion);
    m_monitor.lineaPaso(QStringLiteral("   Selección de Nombre de Archivo"));
    PeticionGuardar p;
    p.titulo = QStringLiteral("Exportar Archivo ") + aplicacion;
    const QString anterior = DirectorioExportacion().trimmed();
    p.carpetaInicial = anterior.isEmpty() ? carpetaPrograma : anterior;
    // ejecutar passes a suffix it has just cleared, so its runs get the next number in the folder;
    // a caller that gives a suffix gets that same set's name proposed.
    p.nombrePropuesto = sufijo.isEmpty() ? NombrePropuesto(p.carpetaInicial, tipoArchivo) : tipoArchivo + sufijo;
    p.filtros = {QStringLiteral("Todos los archivos (*.*)"),
                 aplicacion + QStringLiteral(" (") + tipoArchivo + QStringLiteral("*.txt)")};
    p.filtroInicial = 1;
    // A file of the program's database is refused like a wrong name: the
    // operator chooses again, the criteria kept.
    p.otraVezTrasArchivoDeBase = true;
    for (;;) {
        // Without a callback the path is empty, which is handled like a closed dialog.
        QString ruta = m_pedirRuta ? m_pedirRuta(p) : QString();
        if (ruta.isEmpty())
            return {};
        // A name typed without extension is the text file of that name.
        if (!QDir::fromNativeSeparators(ruta).section(u'/', -1).contains(u'.'))
            ruta += QStringLiteral(".txt");
        // The form of the name is checked first, because DerivadoDeLaBase cuts off two letters and
        // makes sense only for a well-formed one.
        const Mensaje refusal = RevisarNombreArchivo(ruta, tipoArchivo);
        // Every file the name derives, not only the one chosen, is looked
        // at before any is written (each is looked at again as it is
        // written).
        const QString deLaBase = refusal.vacio() ? DerivadoDeLaBase(ruta) : QString();
        if (!deLaBase.isEmpty()) {
            m_mensajes.mostrar(p.titulo, deLaBase, Icono::Advertencia);
            // The refused path is offered again, so the operator can correct it instead of
            // retyping it.
            p.nombrePropuesto = ruta;
            continue;
        }
        if (refusal.vacio()) {
            // US000001.txt leaves 000001 here. escribir uses the full path for the users file and
            // rutaDe uses the suffix for the rest; the returned folder is stored by ejecutar.
            m_sufijo = NombreArchivo(ruta).mid(2);
            m_rutaArchivo = ruta;
            m_monitor.lineaPaso(QStringLiteral("   Abriendo Archivo"));
            m_monitor.cederInterfaz();
            return NombreDirectorio(ruta);
        }
        m_mensajes.mostrar(refusal.titulo, refusal.texto, refusal.icono);
        p.nombrePropuesto = ruta;
    }
}

qint64 ExportacionRips::NumRegs(const QString &ruta)
{
    if (!QFileInfo::exists(ruta))
        return 0;
    LectorLineas lector;
    qint64 n = 0;
    if (lector.abrir(ruta)) {
        QString linea;
        while (!m_monitor.cancelado() && lector.siguiente(linea))
            ++n;
    }
    // Asked outside the reading branch, so a failure to open is logged as well as one while
    // reading.
    if (!lector.error().isEmpty())
        m_monitor.lineaPaso(QStringLiteral("         Error Crítico: ") + lector.error());
    return n;
}

// Valid only once SeleccionaArchivo has set the suffix and ejecutar has stored the folder. With
// suffix 000001, the letters CT give CT000001.txt in that folder.
QString ExportacionRips::rutaDe(const QString &letras) const
{
    return QDir(DirectorioExportacion()).filePath(letras + m_sufijo + QStringLiteral(".txt"));
}

void ExportacionRips::tomarPantalla()
{
    if (m_pantallaTomada)
        return;
    // The flag is set before the callback runs, so a nested call from it returns at once. ejecutar
    // clears it, which makes the notice once per run.
    m_pantallaTomada = true;
    if (m_alTomarPantalla)
        m_alTomarPantalla();
}

// A file without a description, or one that does not apply to the criteria, yields a default
// result and does not take the screen. The users file goes to the exact path the operator
// accepted, which may have another extension than the one rutaDe adds.
ResultadoEscritor ExportacionRips::escribir(MotorExportacion &motor, ItemArchivo item, const ParametrosExportacion &p)
{
    const DescripcionArchivo *d = Descripcion(item);
    if (!d || !d->aplica(p.criterios))
        return {};
    tomarPantalla();
    const QString ruta = item == kItemUS ? m_rutaArchivo : rutaDe(d->letras);
    return motor.ejecutar(*d, ruta, p.seleccion);
}

// Prepares the criteria, writes the users file, then the others, then the control file. Callers
// tell the outcomes apart by the result: error is filled when a failure stopped the run, while a
// closed save dialog returns early with error empty.
ResultadoExportacion ExportacionRips::ejecutar(const ParametrosExportacion &p)
{
    ResultadoExportacion r;
    // The object can run more than once, so what the last run left is cleared; an empty suffix
    // also makes the dialog propose a new number.
    m_sufijo.clear();
    m_rutaArchivo.clear();
    m_pantallaTomada = false;
    m_monitor.mostrarBotonImprimir(false);
    // The insurer structure begins every line with the entity code; the
    // provider options write "9999999999" in the control file instead.
    if (!p.criterios.prestador()) {
        const QString falla = RevisarCodigoEntidad(p.criterios.codEntidad, 0);
        if (!falla.isEmpty()) {
            r.error = falla;
            m_monitor.lineaPaso(QStringLiteral("   ") + falla);
            m_mensajes.mostrar(kCaptionExportacion, falla, Icono::Advertencia);
            return r;
        }
    }
    // q receives the lists worked out below and feeds the engine, while escribir and
    // exportarControl keep reading the unchanged p.
    ParametrosExportacion q = p;
    // Its statements sort every line the selection takes (their persons,
    // their remissions): in blocks of 16 MB rather than the 64 MB the
    // connection caches, whose fresh memory made a whole database's export
    // a tenth slower. A month's look-ups fit in the smaller cache as well.
    CachePaginasAcotada cache(m_db, kCachePaginasExportacionKiB);
    // Every file of the run reads this one state, the save dialog's wait
    // included.
    LecturaConsistente lectura(m_db);
    try {
        // The order counts: each call receives q.criterios with what the earlier ones filled in.
        // RemisionesSinFactura also writes sinUsuarios and remisionesDeLaEntidad through the
        // pointers, and the first of these decides whether the replaced copies are prepared.
        q.criterios.remisionesEnCargue = RemisionesEnCargue(m_db, lectura, q.criterios);
        q.criterios.remisionesSinFactura =
            RemisionesSinFactura(m_db, q.criterios, p.seleccion, &q.criterios.sinUsuarios,
                                 &q.criterios.remisionesDeLaEntidad);
        // Without users no file is written.
        if (!q.criterios.sinUsuarios)
            q.criterios.copiasReemplazadas = PrepararCopiasReemplazadas(m_db, q.criterios);
    } catch (const DbError &e) {
        // Before the files: none was written, as the operator is told.
        r.error = e.mensaje();
        m_monitor.lineaPaso(QStringLiteral("   ") + e.mensaje());
        m_mensajes.mostrar(kTituloMensajes,
                           QStringLiteral("La exportación se detuvo por un error y no se escribió ningún archivo:\n\n")
                               + e.mensaje(),
                           Icono::Critico);
        return r;
    }
    for (const QString &clave : std::as_const(q.criterios.remisionesEnCargue))
        m_monitor.lineaPaso(QStringLiteral("   No se exporta la remisión ") + clave +
                            QStringLiteral(": se está cargando en otro equipo"));
    MotorExportacion motor(m_db, m_monitor, q.criterios, q.hoy);
    try {
        if (p.seleccion.test(kItemUS)) {
            // The folder has to be stored before any other file is written, because rutaDe reads
            // it from this static.
            DirectorioExportacion() = SeleccionaArchivo(QStringLiteral("Usuarios de los Servicios de la Salud"),
                                                        QStringLiteral("US"), m_sufijo, p.carpetaPrograma);
            if (DirectorioExportacion().isEmpty()) {
                // The save dialog was closed: no users were looked at, and
                // nothing is written.
                m_monitor.lineaProceso(QString());
                m_monitor.lineaProceso(QString());
                m_monitor.lineaProceso(QStringLiteral("Exportación cancelada; no se escribió ningún archivo"));
                m_monitor.mostrarContadores(false);
                return r;
            }
            r.escritores[kItemUS] = escribir(motor, kItemUS, p);
            r.RegistrosUS = r.escritores[kItemUS].exportados;
        }
        // RegistrosUS is set by the users file alone. While it is 0 neither the other files nor
        // the control file are attempted; the operator gets a warning and the run still goes
        // through the closing lines below.
        if (r.RegistrosUS != 0) {
            // The users file is skipped here since it has already been written above.
            for (ItemArchivo item : OrdenEjecucion()) {
                if (item != kItemUS && p.seleccion.test(item))
                    r.escritores[item] = escribir(motor, item, p);
            }
            // This must follow the loop, as the control file lists what the writers left in
            // r.escritores. An ErrorExportacion from one of them jumps past it.
            if (p.seleccion.test(kItemCT))
                exportarControl(p, r);
        } else {
            m_mensajes.mostrar(kTituloMensajes,
                               QStringLiteral("No Existen Registros para Exportar al Archivo de Consolidado con los "
                                              "criterios especificados"),
                               Icono::Advertencia);
        }
    } catch (const ErrorExportacion &e) {
        r.error = e.mensaje();
        m_monitor.mostrarContadores(false);
        m_monitor.lineaPaso(QStringLiteral("   ") + e.mensaje());
        m_monitor.lineaProceso(QStringLiteral("Exportación detenida: ") + e.mensaje());
        m_mensajes.mostrar(kTituloMensajes,
                           QStringLiteral("La exportación se detuvo por un error y no se escribió el archivo de "
                                          "control:\n\n")
                               + e.mensaje(),
                           Icono::Critico);
    }
    // Reached by a completed run, one without users and one stopped by ErrorExportacion alike, so
    // these lines say nothing about success; r.error does.
    m_monitor.lineaProceso(QString());
    m_monitor.lineaProceso(QString());
    m_monitor.lineaProceso(QStringLiteral("Generación de Archivo(s) Finalizada."));
    m_monitor.mostrarBotonImprimir(true);
    m_monitor.mostrarContadores(false);
    return r;
}

// Writes one line per file of the set with entity code, date, base name and number of lines, for
// instance 9999999999, 05/03/2024, US000001 and 120 for a provider. Failures are thrown as
// ErrorExportacion and reported by ejecutar.
void ExportacionRips::exportarControl(const ParametrosExportacion &p, ResultadoExportacion &r)
{
    const QString ruta = rutaDe(QStringLiteral("CT"));
    // A reference into the result: if a throw follows, the caller still finds ejecutado set and
    // escrito not set by this method.
    ResultadoEscritor &ct = r.escritores[kItemCT];
    ct.ejecutado = true;
    ct.ruta = ruta;
    ct.nombreBase = NombreArchivo(ruta);
    TomarVentanas(m_monitor, QStringLiteral("Realizando Exportación de Control ..."));

    ArchivoExportacion archivo(ruta);
    if (!archivo.abrir()) {
        // The animation is stopped by hand before each throw, because the throw skips
        // DevolverVentanas at the end.
        m_monitor.detenerAnimacion();
        throw ErrorExportacion(QStringLiteral("No se pudo crear el archivo %1: %2")
                                   .arg(QDir::toNativeSeparators(ruta), archivo.error()));
    }
    const QString codigo = p.criterios.prestador() ? QStringLiteral("9999999999") : p.criterios.codEntidad;
    const QString fecha = forma::TextoFecha(p.hoy);
    for (ItemArchivo item : OrdenEjecucion()) {
        const ResultadoEscritor &e = r.escritores[item];
        const DescripcionArchivo *d = Descripcion(item);
        if (!e.escrito) {
            // A file of this set's name left by an earlier export is not part
            // of this set.
            if (d && QFileInfo::exists(rutaDe(d->letras)))
                m_monitor.lineaPaso(QStringLiteral("   Archivo de una exportación anterior, no incluido en el control: ")
                                    + QFileInfo(rutaDe(d->letras)).fileName());
            continue;
        }
        // The totals file is entered as 1 without being read. The others are counted again from
        // the file on disk instead of trusting the writer's figure, and one with no lines gets no
        // entry.
        const qint64 cuenta = item == kItemAX ? 1 : NumRegs(e.ruta);
        if (cuenta == 0)
            continue;
        // Insertados moves when a line is due and Repetidos once it has been written, so a failed
        // write leaves them one apart.
        m_monitor.sumarContador(MonitorProceso::Insertados);
        archivo.campo(codigo);
        archivo.campo(fecha);
        archivo.campo(e.nombreBase);
        archivo.campo(QString::number(cuenta));
        if (!archivo.terminarLinea()) {
            m_monitor.detenerAnimacion();
            throw ErrorExportacion(QStringLiteral("No se pudo escribir el archivo %1: %2")
                                       .arg(QDir::toNativeSeparators(ruta), archivo.error()));
        }
        m_monitor.sumarContador(MonitorProceso::Repetidos);
    }
    // Closing can fail too, so escrito and controlEscrito are set only after it succeeds.
    if (!archivo.cerrar()) {
        m_monitor.detenerAnimacion();
        throw ErrorExportacion(QStringLiteral("No se pudo escribir el archivo %1: %2")
                                   .arg(QDir::toNativeSeparators(ruta), archivo.error()));
    }
    ct.leidos = ct.exportados = archivo.lineas();
    ct.escrito = true;
    r.controlEscrito = true;
    DevolverVentanas(m_monitor, QStringLiteral("Control"), ct.leidos, ct.exportados);
}

} // namespace norvane
