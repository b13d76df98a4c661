#include "export/RemisionesSinFactura.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/FilasValidacion.h"
#include "db/SqlQuery.h"
#include "export/EscritoresComun.h"

#include <functional>

namespace norvane {

namespace {

// The tables of the files whose lines go with their invoice, and the column
// of the period their files and the users file select on (none: medicines
// and other services go by their invoice's date).
// The person of each line: its user row in its remission.
constexpr struct
{
    ItemArchivo item;
    const char *tabla;
    const char *fecha;
    const char *tipoDoc = "Tipo_Documento";
    const char *numDoc = "Num_Documento";
} kLineas[] = {{kItemAC, "Rips_Consulta", "Fecha_Consulta"},
               {kItemAP, "Rips_Procedimiento", "Fecha_Procedimiento"},
               {kItemAU, "Rips_Urgencia", "Fecha_Salida_Obs"},
               {kItemAH, "Rips_Hospitalizacion", "Fecha_Egreso"},
               {kItemAN, "Rips_Recien_Nacido", "Fecha_Nacimiento", "Tipo_Documento_Madre", "Num_Documento_Madre"},
               {kItemAM, "Rips_Medicamentos", nullptr},
               {kItemAT, "Rips_Otros_Servicios", nullptr},
               {kItemAD, "Rips_Descripcion_Agrupada", "Fecha_Sistema"}};

// Medicines and other services have no date of their own: with a period or
// an entity chosen, they are read from the invoices that meet them.
bool porFacturaAcotada(const CriteriosExportacion &c)
{
    return c.soloEntidad() || c.fechaInicio.isValid() || c.fechaFin.isValid();
}

// The remissions of the lines of the chosen files with a date of their own,
// in the period and place: one SELECT a file, reading its table as
// `alias`, joined by `union`. With `porBytes` each gives the remission's
// bytes (Dialect::ordenBinario), as Remision.
Sentencia remisionesDeLasLineas(const Condiciones &k, const SeleccionArchivos &seleccion,
                                const std::function<bool(ItemArchivo)> &toma, QStringView union_,
                                const QString &alias, bool porBytes = false)
{
    const QString remision = alias + QStringLiteral(".Remision");
    const QString columna =
        porBytes ? k.dialecto().ordenBinario(remision) + QStringLiteral(" AS Remision") : remision;
    Sentencia s;
    for (const auto &l : kLineas) {
        if (!l.fecha || !seleccion.test(l.item) || !toma(l.item))
            continue;
        if (!s.vacia())
            s << union_;
        s << u"SELECT " << columna << u" FROM " << QString::fromLatin1(l.tabla) << u" " << alias
          << u" WHERE 1 = 1";
        k.periodo(s, alias + u'.' + QString::fromLatin1(l.fecha));
        k.lugar(s, alias + QStringLiteral(".Cod_IPS"));
    }
    return s;
}

// Whether the lines of `item` are written only beside a user of the
// entity in their remission (option 1, the files of the lines with their
// own date): they are then matched only in the remissions of E.
bool porUsuarioDeLaEntidad(const CriteriosExportacion &c, ItemArchivo item)
{
    return c.soloEntidad() && item != kItemAM && item != kItemAT && item != kItemAD;
}

// E, with a period: the remissions with a user of the entity among those
// with lines of those files in it, read once for every file that asks for
// them, through the remission's index. Without a period each file asks for
// them in a subquery of its own, which every engine plans from the users'
// statistics.
Sentencia remisionesDeLaEntidad(const Condiciones &k, const SeleccionArchivos &seleccion)
{
    const CriteriosExportacion &c = k.criterios();
    Sentencia desde(QStringLiteral("FROM ("));
    desde.agregar(remisionesDeLasLineas(
        k, seleccion, [&c](ItemArchivo item) { return porUsuarioDeLaEntidad(c, item); }, u" UNION ALL ",
        QStringLiteral("P")));
    desde << u") P";
    Sentencia s(QStringLiteral("SELECT U.Remision FROM ("));
    s.agregar(k.distintos(QStringLiteral("P.Remision"), QStringLiteral("Remision"), desde));
    s << u") P"
      << k.dialecto().unirPorFila(QStringLiteral("Rips_Usuario"), QStringLiteral("U"),
                                  QStringLiteral("U.Remision = P.Remision"))
      << u" WHERE " << sinFilasValidacion(QStringLiteral("U"));
    k.entidad(s, QStringLiteral("U.Cod_EAS"));
    return s;
}

// " AND ...": what every writer of the lines of `item` on X asks of them
// besides their period and place, where it costs no more than the line
// itself or a set read once: their origin and RIPS type (under option 1
// users of type 4 may bring in any type: the origin only; option 3 takes
// every type, and a stored line's origin is the one it asks for, so it asks
// nothing of them), not a remission being loaded, and the entity's and the
// period's invoices or users (E, or `deLaEntidad` when read before).
// `desdeUsuarios`: the lines are read from their own users of the entity
// (U), who ask that already.
void opcion(Sentencia &s, const Condiciones &k, ItemArchivo item, bool conFecha,
            const std::optional<QStringList> &deLaEntidad, bool desdeUsuarios = false)
{
    const CriteriosExportacion &c = k.criterios();
    if (c.soloEntidad())
        s << u" AND X.Origen_Rips = 'I'";
    else if (c.origen != OrigenExportacion::Consolidado)
        k.soloTipo(s, QStringLiteral("X"));
    k.fueraDeCargue(s, QStringLiteral("X"));
    const bool porFactura = item == kItemAM || item == kItemAT;
    if (porFactura && !conFecha && porFacturaAcotada(c)) {
        // Counted only beside an invoice of theirs of the period and entity
        // (the F the caller reads them from).
        s << u" AND " << sinFilasValidacion(QStringLiteral("F"));
        k.periodo(s, QStringLiteral("F.Fecha_Inicio"));
        k.entidad(s, QStringLiteral("F.Cod_EAS"));
    } else if (porUsuarioDeLaEntidad(c, item)) {
        if (deLaEntidad) {
            s << u" AND ";
            escritores::remisionEn(s, QStringLiteral("X"), *deLaEntidad, false);
        } else if (k.conPeriodo()) {
            s << u" AND X.Remision IN (SELECT E.Remision FROM E)";
        } else if (desdeUsuarios) {
        } else {
            s << u" AND X.Remision IN (SELECT U.Remision FROM Rips_Usuario U WHERE "
              << sinFilasValidacion(QStringLiteral("U"));
            k.entidad(s, QStringLiteral("U.Cod_EAS"));
            s << u")";
        }
    }
}

// " AND ...": what the users file asks of its users under the option, on
// U (entity first: under option 1 it leaves out nearly every row; then
// origin and type, user type).
void usuarioQueCumpla(const Condiciones &k, Sentencia &s)
{
    k.entidad(s, QStringLiteral("U.Cod_EAS"));
    k.origenYTipo(s, QStringLiteral("U"));
    k.tipoUsuario(s);
    k.almacenados(s, QStringLiteral("U"));
}

// Whether the statement gives a row.
bool hayFila(const Database &db, const Sentencia &s, const char *contexto)
{
    SqlQuery q(db, db.dialecto().limitar(s.sql(), 1), contexto);
    q.bindTodos(s.valores());
    q.exec();
    const bool hay = q.next();
    q.terminar();
    return hay;
}

// Whether the statement, reading the users as U, gives a user who meets
// what the users file asks of its users under the option.
bool hayUsuarioQueCumpla(const Database &db, const Condiciones &k, Sentencia &s, const char *contexto)
{
    usuarioQueCumpla(k, s);
    return hayFila(db, s, contexto);
}

// Whether a stored user meets what the users file asks under the option:
// without one the file gets no line, and no other file is written.
bool hayUsuariosDeLaOpcion(const Database &db, const Condiciones &k)
{
    Sentencia s(QStringLiteral("SELECT 1 FROM Rips_Usuario U WHERE 1 = 1"));
    return hayUsuarioQueCumpla(db, k, s, "usuarios de la opción");
}

// With a period, where each line's user is looked up one by one: the
// remissions with rows of the selected files in the period and place that
// hold a user who meets the option. The users file lists only their users;
// without one nothing is written. The remissions come from the lines'
// dates, and for medicines and other services from their invoices (written
// beside the invoice of their own remission): their lines are not read.
// The lines' remissions are made distinct byte by byte first, which costs
// little per line (the case-insensitive comparison only for the few left),
// and each remission's users are looked up by its index up to the first who
// meets the option. Empty when no file has such rows.
Sentencia remisionesConUsuarioEnElPeriodo(const Condiciones &k, const SeleccionArchivos &seleccion)
{
    Sentencia remisiones = remisionesDeLasLineas(
        k, seleccion, [](ItemArchivo item) { return item != kItemAD; }, u" UNION ", QStringLiteral("X"), true);
    if (seleccion.test(kItemAM) || seleccion.test(kItemAT)) {
        if (!remisiones.vacia())
            remisiones << u" UNION ";
        remisiones << u"SELECT " << k.dialecto().ordenBinario(QStringLiteral("X.Remision"))
                   << u" AS Remision FROM Rips_Servicios_Facturados X WHERE 1 = 1";
        k.periodo(remisiones, QStringLiteral("X.Fecha_Inicio"));
        k.lugar(remisiones, QStringLiteral("X.Cod_IPS"));
        k.almacenados(remisiones, QStringLiteral("X"));
    }
    if (remisiones.vacia())
        return {};
    Sentencia desde(QStringLiteral("FROM ("));
    desde.agregar(remisiones);
    desde << u") P";
    Sentencia s(QStringLiteral("SELECT P.Remision FROM ("));
    s.agregar(k.distintos(QStringLiteral("P.Remision"), QStringLiteral("Remision"), desde));
    s << u") P";
    Sentencia cumple(QStringLiteral("U.Remision = P.Remision"));
    usuarioQueCumpla(k, cumple);
    const Dialect &d = k.dialecto();
    const QString hay = d.hayPorFila(QStringLiteral("Rips_Usuario"), QStringLiteral("U"), cumple.sql());
    s << (hay.isEmpty() ? d.unirPorFila(QStringLiteral("Rips_Usuario"), QStringLiteral("U"), cumple.sql()) : hay);
    for (const QVariant &v : cumple.valores())
        s.valor(v);
    return s;
}

// Whether such a remission is stored.
bool hayUsuariosEnElPeriodo(const Database &db, const Condiciones &k, const SeleccionArchivos &seleccion)
{
    const Sentencia s = remisionesConUsuarioEnElPeriodo(k, seleccion);
    return !s.vacia() && hayFila(db, s, "usuarios de la opción en el periodo");
}

// Under the entity's option with a period: whether a user of the entity
// who meets the option has a row of the selected files in the period in
// its own remission, as every user the users file lists has. Each of the
// entity's users, found through their index, looks its rows up through the
// persons' indexes, up to the first found: an entity with users but no
// service in the period leaves the period's rows unread.
bool hayUsuarioConFilasEnElPeriodo(const Database &db, const Condiciones &k, const SeleccionArchivos &seleccion)
{
    Sentencia s(QStringLiteral("SELECT 1 FROM Rips_Usuario U WHERE 1 = 1"));
    usuarioQueCumpla(k, s);
    s << u" AND (1 = 0";
    for (const auto &l : kLineas) {
        if (!seleccion.test(l.item) || l.item == kItemAD)
            continue;
        const QString madre = l.item == kItemAN ? QStringLiteral("_Madre") : QString();
        const QString persona = QStringLiteral("X.Tipo_Documento%1 = U.Tipo_Documento AND X.Num_Documento%1 = "
                                               "U.Num_Documento AND X.Remision = U.Remision")
                                    .arg(madre);
        s << u" OR EXISTS (SELECT 1 FROM ";
        if (l.fecha) {
            s << QString::fromLatin1(l.tabla) << u" X WHERE " << persona;
            k.periodo(s, QStringLiteral("X.") + QString::fromLatin1(l.fecha));
        } else {
            s << QString::fromLatin1(l.tabla)
              << u" X JOIN Rips_Servicios_Facturados F ON F.Cod_IPS = X.Cod_IPS AND F.Num_Factura = X.Num_Factura "
                 u"AND F.Remision = X.Remision WHERE "
              << persona;
            k.periodo(s, QStringLiteral("F.Fecha_Inicio"));
            k.almacenados(s, QStringLiteral("F"));
        }
        s << k.buscarPorFila() << u")";
    }
    s << u")";
    return hayFila(db, s, "usuarios de la entidad con filas en el periodo");
}

// Under the entity's option, every such remission: the only ones whose
// lines its files write, matched then to their invoices by these values
// instead of reading the period's remissions again. nullopt when they are
// more than kMaximoRemisionesSinFactura. The entity's users are asked
// first: without one who has rows of the period, nothing more is read.
std::optional<QStringList> remisionesDeLaEntidadEnElPeriodo(const Database &db, const Condiciones &k,
                                                            const SeleccionArchivos &seleccion)
{
    const Sentencia s = remisionesConUsuarioEnElPeriodo(k, seleccion);
    if (s.vacia() || !hayUsuarioConFilasEnElPeriodo(db, k, seleccion))
        return QStringList();
    SqlQuery q(db, s.sql(), "remisiones de la entidad en el periodo");
    q.bindTodos(s.valores());
    q.exec();
    QStringList remisiones;
    while (q.next()) {
        if (remisiones.size() == kMaximoRemisionesSinFactura)
            return std::nullopt;
        remisiones << q.value(0).toString();
    }
    return remisiones;
}

} // namespace

std::optional<QStringList> RemisionesSinFactura(const Database &db, const CriteriosExportacion &criterios,
                                                const SeleccionArchivos &seleccion, bool *sinUsuarios,
                                                std::optional<QStringList> *deLaEntidadLeidas)
{
    // The lines' invoice keys are matched to the stored invoices' byte by
    // byte, which every engine does cheaply (a hash, or an index it builds
    // for the statement): a line without a match lacks its invoice, or names
    // it in other letters' case (its remission is then looked up line by
    // line, as the others need not be). Only the lines of the period and
    // place chosen, which every writer asks for too, and of the option.
    const Dialect &d = db.dialecto();
    const Condiciones k(criterios, d);
    // Without a period every stored line would be matched, also for an
    // option that writes nothing.
    std::optional<QStringList> deLaEntidad;
    if (k.buscaCadaFila() && criterios.soloEntidad())
        deLaEntidad = remisionesDeLaEntidadEnElPeriodo(db, k, seleccion);
    if (deLaEntidadLeidas)
        *deLaEntidadLeidas = deLaEntidad;
    if ((!k.conPeriodo() && !hayUsuariosDeLaOpcion(db, k)) || (deLaEntidad && deLaEntidad->isEmpty())
        || (k.buscaCadaFila() && !criterios.soloEntidad() && !hayUsuariosEnElPeriodo(db, k, seleccion))) {
        if (sinUsuarios)
            *sinUsuarios = true;
        return QStringList();
    }
    const QString claves =
        QStringLiteral("%1 AS R, %2 AS I, %3 AS N")
            .arg(d.claveBinaria(QStringLiteral("X.Remision")), d.claveBinaria(QStringLiteral("X.Cod_IPS")),
                 d.claveBinaria(QStringLiteral("X.Num_Factura")));
    const QString clavesFactura =
        QStringLiteral("%1 AS R, %2 AS I, %3 AS N ")
            .arg(d.claveBinaria(QStringLiteral("F.Remision")), d.claveBinaria(QStringLiteral("F.Cod_IPS")),
                 d.claveBinaria(QStringLiteral("F.Num_Factura")));
    // The number first: SQLite keys the index it builds for the join in
    // this order, and a line's remission and provider are mostly those of
    // the lines before it, so every step of a look-up would compare them
    // whole before reaching the number that tells the invoices apart.
    // Without a period, where the engine would copy the keys out of the
    // lines' rows first, each file's lines are matched where they are read,
    // against the stored invoices G, computed once.
    const bool enCadaArchivo = !k.conPeriodo() && d.copiaValoresDeSubconsulta();
    Sentencia s;
    bool alguna = false;
    bool entidad = false;
    for (const auto &l : kLineas) {
        if (!seleccion.test(l.item))
            continue;
        if (alguna)
            s << u" UNION ALL ";
        alguna = true;
        s << u"SELECT X.Remision";
        if (!enCadaArchivo)
            s << u", " << claves;
        s << u" FROM ";
        // Through the invoice's index, from the invoices of the period and
        // entity to their lines: the lines of every other invoice stored
        // are never read.
        const bool desdeFacturas = !l.fecha && porFacturaAcotada(criterios);
        // Without a period, under the entity's option, from the entity's
        // users to their own lines through the person's index, as its
        // writers select them: not every line of a remission that holds one
        // of its users (a generated remission holds every entity's).
        const bool desdeUsuarios =
            !enCadaArchivo && !k.conPeriodo() && !deLaEntidad && porUsuarioDeLaEntidad(criterios, l.item);
        if (desdeFacturas)
            s << u"Rips_Servicios_Facturados F"
              << k.unirDesdeFacturas(QString::fromLatin1(l.tabla), QStringLiteral("X"),
                                     QStringLiteral("X.Cod_IPS = F.Cod_IPS AND X.Num_Factura = F.Num_Factura"));
        else if (desdeUsuarios)
            s << u"Rips_Usuario U"
              << d.unirPorFila(QString::fromLatin1(l.tabla), QStringLiteral("X"),
                               QStringLiteral("X.%1 = U.Num_Documento AND X.%2 = U.Tipo_Documento "
                                              "AND X.Remision = U.Remision")
                                   .arg(QLatin1String(l.numDoc), QLatin1String(l.tipoDoc)));
        else
            s << QString::fromLatin1(l.tabla) << u" X";
        s << u" WHERE 1 = 1";
        if (desdeUsuarios) {
            s << u" AND " << sinFilasValidacion(QStringLiteral("U"));
            k.entidad(s, QStringLiteral("U.Cod_EAS"));
        }
        // The invoices that drive are of the lines' place too.
        if (desdeFacturas)
            k.lugar(s, QStringLiteral("F.Cod_IPS"));
        if (l.fecha)
            k.periodo(s, QStringLiteral("X.") + QString::fromLatin1(l.fecha));
        k.lugar(s, QStringLiteral("X.Cod_IPS"));
        opcion(s, k, l.item, l.fecha != nullptr, deLaEntidad, desdeUsuarios);
        // One probe a line; a key with a NULL matches no invoice.
        if (enCadaArchivo)
            s << u" AND (X.Num_Factura IS NULL OR X.Cod_IPS IS NULL OR X.Remision IS NULL OR ("
              << d.claveBinaria(QStringLiteral("X.Num_Factura")) << u", " << d.claveBinaria(QStringLiteral("X.Cod_IPS"))
              << u", " << d.claveBinaria(QStringLiteral("X.Remision")) << u") NOT IN (SELECT G.N, G.I, G.R FROM G))";
        entidad = entidad || (k.conPeriodo() && !deLaEntidad && porUsuarioDeLaEntidad(criterios, l.item));
    }
    if (!alguna)
        return QStringList();
    Sentencia m;
    if (enCadaArchivo) {
        m << u"WITH G AS (SELECT " << clavesFactura
          << u"FROM Rips_Servicios_Facturados F WHERE F.Num_Factura IS NOT NULL AND F.Cod_IPS IS NOT NULL "
             u"AND F.Remision IS NOT NULL AND "
          << sinFilasValidacion(QStringLiteral("F")) << u") SELECT DISTINCT L.Remision FROM (";
        m.agregar(s);
        m << u") L";
    } else {
        // A match is under the line's own remission. With a period, only
        // the invoices of the lines' remissions are read, through their
        // index; without one, every remission is selected and the invoices
        // are read in one pass. With a period the entity's remissions are
        // read once, before every file that asks for them: not once for
        // each.
        if (entidad) {
            m << u"WITH E AS (";
            m.agregar(remisionesDeLaEntidad(k, seleccion));
            m << u")";
        }
        if (k.conPeriodo()) {
            m << (entidad ? u", L AS (" : u"WITH L AS (");
            m.agregar(s);
            m << u") SELECT DISTINCT L.Remision FROM L LEFT JOIN (SELECT " << clavesFactura
              << d.desdeValores(QStringLiteral("Rips_Servicios_Facturados"), QStringLiteral("F"),
                                QStringLiteral("Remision"),
                                d.distintosSinMayusculas(QStringLiteral("L.Remision"), QStringLiteral("V"),
                                                         QStringLiteral("FROM L")));
        } else {
            m << u"SELECT DISTINCT L.Remision FROM (";
            m.agregar(s);
            m << u") L LEFT JOIN (SELECT " << clavesFactura << u"FROM Rips_Servicios_Facturados F WHERE 1 = 1";
        }
        m << u" AND " << sinFilasValidacion(QStringLiteral("F"))
          << u") F ON F.N = L.N AND F.I = L.I AND F.R = L.R WHERE F.R IS NULL";
    }
    SqlQuery q(db, m.sql(), "remisiones con líneas sin su factura");
    q.bindTodos(m.valores());
    q.exec();
    QStringList remisiones;
    while (q.next()) {
        if (q.value(0).isNull() || remisiones.size() == kMaximoRemisionesSinFactura)
            return std::nullopt;
        remisiones << q.value(0).toString();
    }
    return remisiones;
}

} // namespace norvane
