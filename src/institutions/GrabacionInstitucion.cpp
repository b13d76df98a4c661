/*
 * Writes everything the institution window holds to the database. Registrar opens one transaction,
 * inserts or updates the Institucion row, and then hands the same trimmed code to the steps for
 * the enabling register, the phones, the offering and the beds. Phones and offering are deleted
 * and written anew, while bed rows are updated in place because they also carry availabilities per
 * shift. The steps report trouble by throwing DbError, which Registrar turns into a result with a
 * message; the work counts only once confirmar has been reached.
 */
#include "institutions/GrabacionInstitucion.h"

#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "institutions/BusquedaInstituciones.h"
#include "institutions/OfertaInstitucion.h"

namespace norvane::instituciones {

const QString kMsgCodigoExiste = QStringLiteral("El código de la IPS, ya se encuentra en la base de datos");
const QString kMsgErrorGrabar = QStringLiteral("Error en el momento de grabar");
const QString kMsgErrorGrabacion = QStringLiteral("Error en el momento de la grabación");
const QString kMsgTransaccionCorrecta = QStringLiteral("Transacción Correcta");

namespace {

// Tells a repeated key from other database errors, so that Registrar can answer with a message of
// its own. 23505 is PostgreSQL's unique violation; 2067 and 1555 are SQLite's codes for a UNIQUE
// and a PRIMARY KEY constraint.
bool esClaveRepetida(const DbError &e)
{
    const QString c = e.codigoNativo();
    return c == QLatin1String("23505") || c == QLatin1String("2067") || c == QLatin1String("1555")
           || e.textoDriver().contains(QLatin1String("UNIQUE constraint"), Qt::CaseInsensitive);
}

// The index itself is stored, and no choice becomes NULL, which keeps it apart from option 0.
QVariant opcion(int indice)
{
    return indice < 0 ? QVariant() : QVariant(indice);
}

// The ambulance line chosen, 1 to 3; none chosen stays unknown.
QVariant linea(int indice)
{
    return indice >= 0 && indice <= 2 ? QVariant(indice + 1) : QVariant();
}

// A text without leading digits is stored as 0, not as NULL.
QVariant numero(const QString &texto)
{
    return QVariant(valorNumerico(texto));
}

// Replaces the whole phone list: the old rows go first, so numbers removed in the window disappear
// and an empty list leaves none. Each text is stored as its leading number.
void grabarTelefonos(const Database &db, const QString &codigo, const QStringList &telefonos)
{
    db.ejecutar(QStringLiteral("DELETE FROM Telefono_Institucion WHERE Cod_Institucion = ?"), {codigo},
                "teléfonos de la institución");
    SqlQuery ins(db, QStringLiteral("INSERT INTO Telefono_Institucion (Cod_Institucion, Telefono_Institucion) VALUES (?, ?)"),
                 "teléfonos de la institución");
    for (const QString &t : telefonos)
        ins.bind(codigo).bind(valorNumerico(t)).exec();
}

void insertarInstitucion(const Database &db, const DatosInstitucion &d, const QString &codigo, const QString &operador)
{
    // The values are matched by position: 23 markers up to Cod_Usuario, the current time, nine
    // NULLs for the bed informants, dates and users, then three markers, the state 'AC' and two
    // more markers. A change to the columns has to be repeated here and in the order of v, which
    // holds 28 values.
    const QString sql =
        QStringLiteral("INSERT INTO Institucion (Cod_Institucion, Nombre_Institucion, Tipo_Institucion, Cod_Municipio, "
                       "Direccion, Jefe_Referencia, RadioFrecuencia, Nivel_Atencion, Naturaleza, Linea, Num_Recursos0, "
                       "Num_Recursos1, Num_Recursos2, Num_Recursos3, Num_Recursos4, Num_Recursos5, Num_Recursos6, "
                       "Horario_CExterna, Horario_Curacion, Horario_Vacuna, Horario_Urgencia, Horario_CEspecialista, "
                       "Cod_Usuario, Fecha_Sistema, Informante_Camas_M, Informante_Camas_T, Informante_Camas_N, "
                       "Fecha_Camas_M, Fecha_Camas_T, Fecha_Camas_N, Cod_Usuario_Camas_M, Cod_Usuario_Camas_T, "
                       "Cod_Usuario_Camas_N, BarrioVereda, Tipo_BarrioVereda, Cod_Prestador, Estado, Nit, "
                       "Cod_Verificacion_Nit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ")
        + db.dialecto().fechaHoraActual()
        + QStringLiteral(", NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, ?, ?, ?, 'AC', ?, ?)");
    // An empty or missing type is stored as 0. Naturaleza is stored inverted: option 0 becomes 1,
    // and option 1 or no choice becomes 0.
    QVariantList v{codigo,
                   nombreParaGrabar(d.nombre, true),
                   d.tipo > 0 ? d.tipo : 0,
                   codigoMunicipio(d.municipio),
                   d.direccion,
                   d.gerente,
                   numero(d.radiofrecuencia),
                   opcion(d.nivel),
                   d.naturaleza == 0 ? 1 : 0,
                   linea(d.linea)};
    for (const QString &r : d.recursos)
        v << numero(r);
    // A new record's timetables end in a full stop.
    for (const QString *h : {&d.externa, &d.curaciones, &d.vacunas, &d.urgencias, &d.especialistas})
        v << QString(*h + u'.');
    v << operador << (d.lugar >= 0 ? d.lugar : 0) << d.tipoLugar << codigoPrestador(codigo) << d.nit << d.codVerif;
    db.ejecutar(sql, v, "alta de la institución");
}

// False when no row of that code is left to update.
bool actualizarInstitucion(const Database &db, const DatosInstitucion &d, const QString &codigo)
{
    // Each assignment is added together with its value, in the same order, because the markers are
    // filled by position. Columns that depend on a choice are added only when there is one, so the
    // number of markers varies.
    QStringList asignaciones{QStringLiteral("Nombre_Institucion = ?"), QStringLiteral("Direccion = ?"),
                             QStringLiteral("Jefe_Referencia = ?"), QStringLiteral("RadioFrecuencia = ?")};
    QVariantList v{nombreParaGrabar(d.nombre, false), d.direccion, d.gerente, numero(d.radiofrecuencia)};
    // Without a chosen level the stored one stays. Linea further down differs: it is written in
    // every case, and no choice sets it to NULL.
    if (d.nivel >= 0) {
        asignaciones << QStringLiteral("Nivel_Atencion = ?");
        v << d.nivel;
    }
    // Position 0 is the empty entry of the type list, so neither it nor -1 overwrites the stored
    // type.
    if (d.tipo > 0) {
        asignaciones << QStringLiteral("Tipo_Institucion = ?");
        v << d.tipo;
    }
    asignaciones << QStringLiteral("Naturaleza = ?") << QStringLiteral("Linea = ?") << QStringLiteral("Horario_Curacion = ?")
                 << QStringLiteral("Horario_CExterna = ?") << QStringLiteral("Horario_Vacuna = ?")
                 << QStringLiteral("Horario_Urgencia = ?") << QStringLiteral("Horario_CEspecialista = ?");
    v << (d.naturaleza == 0 ? 1 : 0) << linea(d.linea) << d.curaciones << d.externa << d.vacunas << d.urgencias
      << d.especialistas;
    for (int i = 0; i < 7; ++i) {
        asignaciones << QStringLiteral("Num_Recursos%1 = ?").arg(i);
        v << numero(d.recursos[size_t(i)]);
    }
    asignaciones << QStringLiteral("Cod_Municipio = ?");
    v << codigoMunicipio(d.municipio);
    // Without a chosen place the stored BarrioVereda is left alone, although Tipo_BarrioVereda is
    // still written.
    if (d.lugar >= 0) {
        asignaciones << QStringLiteral("BarrioVereda = ?");
        v << d.lugar;
    }
    asignaciones << QStringLiteral("Tipo_BarrioVereda = ?") << QStringLiteral("Nit = ?")
                 << QStringLiteral("Cod_Verificacion_Nit = ?") << QStringLiteral("Cod_Prestador = ?");
    // The final codigo belongs to the WHERE clause and must remain the last value.
    v << d.tipoLugar << d.nit << d.codVerif << codigoPrestador(codigo) << codigo;
    SqlQuery q(db,
               QStringLiteral("UPDATE Institucion SET ") + asignaciones.join(QLatin1String(", "))
                   + QStringLiteral(" WHERE Cod_Institucion = ?"),
               "actualización de la institución");
    q.bindTodos(v).exec();
    // Zero rows means that the institution is no longer stored under this code; Registrar then
    // gives up before touching the other tables.
    return q.filasAfectadas() > 0;
}

// Keeps one register row per tax number. Institutions that share the number share the row, so the
// one saved last determines its name, address, municipality and provider code.
void grabarRegistroHabilitacion(const Database &db, const DatosInstitucion &d, const QString &codigo, bool nueva)
{
    const QString nit = d.nit.trimmed();
    const QString nombre = nombreParaGrabar(d.nombre, nueva);
    // The row is there when one is fetched (a SELECT reports no row count).
    const bool existe = db.escalar(QStringLiteral("SELECT 1 FROM Hab_Institucion_Principal WHERE Num_NIT = ?"), {nit},
                                   "registro de habilitación")
                            .isValid();
    if (!existe) {
        // The register's other columns are kept by no part of the program.
        db.ejecutar(QStringLiteral("INSERT INTO Hab_Institucion_Principal (Cod_Prestador, Cod_Municipio, "
                                   "Nombre_Institucion, Direccion, Estado, Num_NIT, E_Mail, TipoIPS, DV_NIT, Sitio_Web) "
                                   "VALUES (?, ?, ?, ?, 'AC', ?, '', ?, ?, '')"),
                    {codigoPrestador(codigo), codigoMunicipio(d.municipio), nombre, d.direccion, d.nit, d.tipo,
                     d.codVerif},
                    "registro de habilitación");
        return;
    }
    // Estado, TipoIPS, E_Mail and Sitio_Web are not in the list, so an existing row keeps them.
    db.ejecutar(QStringLiteral("UPDATE Hab_Institucion_Principal SET Cod_Municipio = ?, Nombre_Institucion = ?, "
                               "Direccion = ?, Num_NIT = ?, DV_NIT = ?, Cod_Prestador = ? WHERE Num_NIT = ?"),
                {codigoMunicipio(d.municipio), nombre, d.direccion, d.nit, d.codVerif, codigoPrestador(codigo), nit},
                "registro de habilitación");
}

// Rewrites the whole portfolio from the lists in memory: all five tables are emptied for this
// institution first, so whatever is missing from the offering is gone afterwards.
void grabarOferta(const Database &db, const QString &codigo, const OfertaInstitucion &o)
{
    for (const char *tabla : {"Portafolio_Servicio_Especialis", "Portafolio_Servicio_Cups", "Portafolio_Servicio_Soat",
                              "Portafolio_Medicamento", "Portafolio_Servicio"})
        db.ejecutar(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabla) + QStringLiteral(" WHERE Cod_Institucion = ?"),
                    {codigo}, "portafolio de la institución");

    // There is no column list, so the eleven values must follow the table's own order:
    // institution, service, the seven days, the slot row and the resolution.
    SqlQuery horario(db, QStringLiteral("INSERT INTO Portafolio_Servicio_Especialis VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     "horario de especialistas");
    SqlQuery cups(db, QStringLiteral("INSERT INTO Portafolio_Servicio_Cups (Cod_Institucion, Cod_Servicio, Cod_Cups) VALUES (?, ?, ?)"),
                  "procedimientos CUPS");
    SqlQuery soat(db, QStringLiteral("INSERT INTO Portafolio_Servicio_Soat (Cod_Institucion, Cod_Servicio, Cod_Soat) VALUES (?, ?, ?)"),
                  "procedimientos SOAT");
    SqlQuery servicio(db, QStringLiteral("INSERT INTO Portafolio_Servicio (Cod_Institucion, Cod_Servicio, Estado) VALUES (?, ?, 'AC')"),
                      "servicios de la institución");
    // The position s ties together the assigned service, its timetable and its CUPS and SOAT rows.
    // value(s) gives a null pointer or an empty list when one of them is shorter, and that part is
    // then skipped.
    for (int s = 0; s < o.LstAsignadosServ.size(); ++s) {
        const QString codServicio = o.LstAsignadosServ.at(s).codigo;
        if (const HorarioServicio *h = o.HorariosServicios.value(s)) {
            // Only the rows of the current resolution are read: code "2" gives slots 1 to 48, and
            // a text kept in a later row is not stored.
            for (int r = 1; r <= h->franjas(); ++r) {
                QVariantList v{codigo, codServicio};
                bool conEntrada = false;
                for (int dia = 1; dia <= HorarioServicio::kDias; ++dia) {
                    const QString t = h->celda(dia, r);
                    conEntrada = conEntrada || !t.isEmpty();
                    // An empty day is written as NULL, but a slot with no text on any day gets no
                    // row at all; one text, say on Tuesday, is enough to store the slot.
                    v << (t.isEmpty() ? QVariant() : QVariant(t));
                }
                if (conEntrada)
                    horario.bindTodos(v << r << h->resolucion()).exec();
            }
        }
        for (const QString &c : o.grdServicioCUPS.value(s))
            if (!c.isEmpty())
                cups.bind(codigo).bind(codServicio).bind(c).exec();
        for (const QString &c : o.grdServicioSoat.value(s))
            if (!c.isEmpty())
                soat.bind(codigo).bind(codServicio).bind(c).exec();
        servicio.bind(codigo).bind(codServicio).exec();
    }

    SqlQuery medicamento(db, QStringLiteral("INSERT INTO Portafolio_Medicamento (Cod_Institucion, Cod_Medicamento) VALUES (?, ?)"),
                         "medicamentos de la institución");
    for (const ItemLista &m : o.LstAsignadosMedic.items())
        medicamento.bind(codigo).bind(m.codigo.trimmed()).exec();
}

// Brings the bed rows in line with the chosen bed types. A row that stays is updated and not
// replaced, since deleting it would lose the availabilities recorded for morning, afternoon and
// night.
void grabarCamas(const Database &db, const QString &codigo, const OfertaInstitucion &o)
{
    // With no bed type left, the record of who reported the beds and when is cleared too.
    if (o.LstServicioCamaP.isEmpty()) {
        db.ejecutar(QStringLiteral("DELETE FROM Cama WHERE Cod_Institucion = ?"), {codigo}, "camas");
        db.ejecutar(QStringLiteral("UPDATE Institucion SET Informante_Camas_M = NULL, Informante_Camas_T = NULL, "
                                   "Informante_Camas_N = NULL, Fecha_Camas_M = NULL, Fecha_Camas_T = NULL, "
                                   "Fecha_Camas_N = NULL, Cod_Usuario_Camas_M = NULL, Cod_Usuario_Camas_T = NULL, "
                                   "Cod_Usuario_Camas_N = NULL WHERE Cod_Institucion = ?"),
                    {codigo}, "camas");
        return;
    }
    // The types still on the available list are the ones not chosen, so their rows go. A type
    // found on neither list keeps its row.
    for (const ItemLista &libre : o.LstServicioCama.items())
        db.ejecutar(QStringLiteral("DELETE FROM Cama WHERE Cod_Institucion = ? AND Tipo_Servicio_Cama = ?"),
                    {codigo, valorNumerico(libre.codigo)}, "camas");
    for (int i = 0; i < o.LstServicioCamaP.size(); ++i) {
        const qint64 tipo = valorNumerico(o.LstServicioCamaP.at(i).codigo);
        // Types and totals are two lists paired by position; a type without a partner counts as 0
        // beds.
        const qint64 total = i < o.LstServicioCamaN.size() ? valorNumerico(o.LstServicioCamaN.at(i).texto) : 0;
        SqlQuery q(db,
                   QStringLiteral("SELECT Camas_Disponibles_Manana, Camas_Disponibles_Tarde, Camas_Disponibles_Noche "
                                  "FROM Cama WHERE Cod_Institucion = ? AND Tipo_Servicio_Cama = ?"),
                   "camas");
        q.bind(codigo).bind(tipo).exec();
        if (!q.next()) {
            // The values are placed by the table's column order. A new type starts with only its
            // total, and the three columns between are NULL.
            db.ejecutar(QStringLiteral("INSERT INTO Cama VALUES (?, ?, NULL, NULL, NULL, ?)"), {codigo, tipo, total}, "camas");
            continue;
        }
        // Availabilities stay within the new total; an unknown one takes it.
        QVariantList v{total};
        QString sql = QStringLiteral("UPDATE Cama SET Total_Camas = ?");
        const char *const columnas[] = {"Camas_Disponibles_Manana", "Camas_Disponibles_Tarde", "Camas_Disponibles_Noche"};
        // With a new total of 10 and stored availabilities of 12, NULL and 4, the first two become
        // 10 and the 4 is left out of the statement.
        for (int c = 0; c < 3; ++c) {
            const QVariant disponible = q.value(c);
            if (disponible.isNull() || disponible.toLongLong() > total) {
                sql += QStringLiteral(", ") + QString::fromLatin1(columnas[c]) + QStringLiteral(" = ?");
                v << total;
            }
        }
        // The loop still reads from this query, so it is ended only here, before the same row is
        // updated.
        q.terminar();
        // The values end up as the total, one total per corrected column, the institution and the
        // bed type, matching the markers in the text.
        db.ejecutar(sql + QStringLiteral(" WHERE Cod_Institucion = ? AND Tipo_Servicio_Cama = ?"), v << codigo << tipo,
                    "camas");
    }
}

} // namespace

// Each early return and each exception leaves the block before confirmar, so nothing of the save
// remains. The Institucion row is written first, because its outcome decides whether the other
// steps run.
ResultadoGrabacion Registrar(const Database &db, const DatosInstitucion &d, bool nueva,
                             const OfertaInstitucion &oferta, const QString &operador)
{
    const QString codigo = d.codigo.trimmed();
    try {
        Transaccion t(db, "grabación de la institución");
        if (nueva) {
            // The inner try covers the insert alone. A repeated key in a later table has nothing
            // to do with the institution's code and reaches the outer handler, which passes on the
            // database's message.
            try {
                insertarInstitucion(db, d, codigo, operador);
            } catch (const DbError &e) {
                if (esClaveRepetida(e))
                    return {false, kMsgCodigoExiste};
                throw;
            }
        } else if (!actualizarInstitucion(db, d, codigo)) {
            return {false, kMsgErrorGrabacion};
        }
        grabarRegistroHabilitacion(db, d, codigo, nueva);
        grabarTelefonos(db, codigo, d.telefonos);
        grabarOferta(db, codigo, oferta);
        grabarCamas(db, codigo, oferta);
        t.confirmar();
        return {true, {}};
    } catch (const DbError &e) {
        return {false, e.mensaje()};
    }
}

} // namespace norvane::instituciones
