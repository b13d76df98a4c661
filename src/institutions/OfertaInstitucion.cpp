/*
 * Keeps the offering of one institution in memory while it is edited, moving entries between
 * available and assigned lists. Assigned services, their timetables and their CUPS and SOAT code
 * rows are parallel lists, so one position must mean the same service in all of them.
 * ServicioActual names the service whose procedures and timetable are on show, or is -1, and
 * horarioCambiado tells listeners to fetch the timetable again. The database is only read here:
 * for catalogues, names and contract counts.
 */
#include "institutions/OfertaInstitucion.h"

#include "db/DbError.h"
#include "db/NombresCodigo.h"
#include "db/SqlQuery.h"
#include "institutions/DatosInstitucion.h"

namespace norvane::instituciones {

const QString kMsgServicioContratado = QStringLiteral("No se puede eliminar un servicio contratado");

// An empty result means the count failed, which callers must keep apart from a count of 0.
std::optional<qint64> contratosDelServicio(const Database &db, const QString &servicio, const QString &codInstitucion)
{
    try {
        return db
            .escalar(QStringLiteral("SELECT COUNT(1) FROM Portafolio_Servicios_V P, Contrato_Institucion_V C "
                                    "WHERE P.Cod_Servicio = ? AND P.Num_Contrato = C.Num_Contrato "
                                    "AND C.Cod_Institucion = ?"),
                     {servicio, codInstitucion}, "contratos del servicio")
            .toLongLong();
    } catch (const DbError &) {
        return std::nullopt;
    }
}

std::optional<qint64> contratosDeInstitucion(const Database &db, const QString &codInstitucion)
{
    try {
        return db
            .escalar(QStringLiteral("SELECT COUNT(1) FROM Contrato_Institucion_V WHERE Cod_Institucion = ?"),
                     {codInstitucion}, "contratos de la institución")
            .toLongLong();
    } catch (const DbError &) {
        return std::nullopt;
    }
}

OfertaInstitucion::OfertaInstitucion(const Database &db, QObject *parent) : QObject(parent), m_db(db) {}

HorarioServicio *OfertaInstitucion::horarioActual() const
{
    return ServicioActual >= 0 && ServicioActual < HorariosServicios.size() ? HorariosServicios.at(ServicioActual)
                                                                              : nullptr;
}

// Sets the totals that the two catalogue loaders compare with, so it has to run before them. A
// failed count gives 0, and an empty list then already counts as complete.
void OfertaInstitucion::contarCatalogos()
{
    auto contar = [&](const char *tabla) {
        try {
            return int(m_db.escalar(QStringLiteral("SELECT COUNT(1) FROM ") + QString::fromLatin1(tabla)).toLongLong());
        } catch (const DbError &) {
            return 0;
        }
    };
    TotalServicios = contar("Servicio");
    TotalMedicamentos = contar("Medicamento");
}

bool OfertaInstitucion::CargarLstServicios()
{
    // As many entries as the catalogue has rows means that nothing was moved out, so the query is
    // spared. False says that nothing was reloaded, not that something failed.
    if (LstServicios.size() == TotalServicios)
        return false;
    LstServicios.limpiar();
    QList<ItemLista> items;
    SqlQuery q(m_db, QStringLiteral("SELECT Cod_Servicio, Nombre_Servicio FROM Servicio ORDER BY Nombre_Servicio"),
               "catálogo de servicios");
    q.exec();
    // The code is brought to six digits, so "7" becomes "000007", the form used in the offering
    // tables.
    while (q.next())
        items << ItemLista{q.value(1).toString(), codigoServicio(q.value(0).toString())};
    LstServicios.reemplazar(items);
    return true;
}

bool OfertaInstitucion::CargarLstMedicamentos()
{
    if (LstMedicamentos.size() == TotalMedicamentos)
        return false;
    LstMedicamentos.limpiar();
    QList<ItemLista> items;
    SqlQuery q(m_db,
               QStringLiteral("SELECT Cod_Medicamento, Nombre_Medicamento FROM Medicamento ORDER BY Nombre_Medicamento"),
               "catálogo de medicamentos");
    q.exec();
    while (q.next())
        items << ItemLista{q.value(1).toString(), q.value(0).toString()};
    LstMedicamentos.reemplazar(items);
    return true;
}

void OfertaInstitucion::CargarServiciosCamas()
{
    QList<ItemLista> items;
    try {
        SqlQuery q(m_db, QStringLiteral("SELECT Cod_Servicio, Nombre_Servicio FROM Tipo_Servicio_Cama"),
                   "tipos de servicio de camas");
        q.exec();
        while (q.next())
            items << ItemLista{q.value(1).toString(), q.value(0).toString()};
    } catch (const DbError &) {
        // Entries read before the error are dropped, so the list holds either all bed types or
        // none.
        items.clear();
    }
    LstServicioCama.reemplazar(items);
}

HorarioServicio *OfertaInstitucion::nuevoHorario()
{
    // The offering is the Qt parent and would free the timetable in the end; removing a service or
    // clearing the offering deletes it earlier.
    return new HorarioServicio(this);
}

void OfertaInstitucion::AsignaServicio(int posicion)
{
    if (posicion < 0 || posicion >= LstServicios.size())
        return;
    // The rows and the timetable below are added at the end, so the service has to land last in
    // its list too. It is copied before quitar, because at() returns a reference into
    // LstServicios.
    LstAsignadosServ.agregar(LstServicios.at(posicion));
    grdServicioCUPS << QStringList();
    grdServicioSoat << QStringList();
    // A new record of its own: the timetable shown keeps its texts.
    HorariosServicios << nuevoHorario();
    LstServicios.quitar(posicion);
}

bool OfertaInstitucion::EliminarServicio(int posicion, const QString &codInstitucion)
{
    if (posicion < 0 || posicion >= LstAsignadosServ.size())
        return false;
    const ItemLista servicio = LstAsignadosServ.at(posicion);
    const std::optional<qint64> contratos = contratosDelServicio(m_db, servicio.codigo, codInstitucion);
    // An unknown count blocks the removal just as a contract does.
    if (!contratos || *contratos > 0)
        return false;
    LstServicios.agregar(servicio);
    LstAsignadosServ.quitar(posicion);
    grdServicioCUPS.removeAt(posicion);
    grdServicioSoat.removeAt(posicion);
    // The timetable is destroyed before horarioCambiado is sent, so a listener must ask for
    // horarioActual again and not use a pointer it kept.
    delete HorariosServicios.takeAt(posicion);
    for (ListaCodigos *l : {&lstCups, &LstAsignadosCups, &lstSoat, &lstAsignadosSoat})
        l->limpiar();
    // The old position may now mean another service or none. The first remaining service is
    // selected instead, and either branch sends the signal once.
    ServicioActual = -1;
    if (!LstAsignadosServ.isEmpty())
        SeleccionarServicio(0);
    else
        Q_EMIT horarioCambiado();
    return true;
}

// A position outside the list means no selection: the four procedure lists are emptied and
// horarioActual gives null.
void OfertaInstitucion::SeleccionarServicio(int posicion)
{
    ServicioActual = posicion >= 0 && posicion < LstAsignadosServ.size() ? posicion : -1;
    if (ServicioActual >= 0) {
        CargaCupsAsignados(ServicioActual);
        CargaSoatAsignados(ServicioActual);
    } else {
        for (ListaCodigos *l : {&lstCups, &LstAsignadosCups, &lstSoat, &lstAsignadosSoat})
            l->limpiar();
    }
    Q_EMIT horarioCambiado();
}

void OfertaInstitucion::CargaCupsAsignados(int posicion)
{
    cargarProcedimientos(posicion, true);
}

void OfertaInstitucion::CargaSoatAsignados(int posicion)
{
    cargarProcedimientos(posicion, false);
}

// Splits the procedures allowed for a service into available and assigned ones. With A, B and C in
// the catalogue and a code row of B and X, the assigned list gets B and X, and A and C remain
// available.
void OfertaInstitucion::cargarProcedimientos(int posicion, bool cups)
{
    ListaCodigos &disponibles = cups ? lstCups : lstSoat;
    ListaCodigos &asignados = cups ? LstAsignadosCups : lstAsignadosSoat;
    const QList<QStringList> &filas = cups ? grdServicioCUPS : grdServicioSoat;
    disponibles.limpiar();
    asignados.limpiar();
    if (posicion < 0 || posicion >= LstAsignadosServ.size())
        return;

    QList<ItemLista> catalogo;
    try {
        SqlQuery q(m_db,
                   cups ? QStringLiteral("SELECT Nombre_Cups, Cups.Cod_Cups FROM Cups, Servicio_Cups "
                                         "WHERE Cups.Cod_Cups = Servicio_Cups.Cod_Cups AND Servicio_Cups.Cod_Servicio = ? "
                                         "ORDER BY Nombre_Cups")
                        : QStringLiteral("SELECT Nombre_Coat, Soat.Cod_Soat FROM Soat, Servicio_Soat "
                                         "WHERE Soat.Cod_Soat = Servicio_Soat.Cod_Soat AND Servicio_Soat.Cod_Servicio = ? "
                                         "ORDER BY Nombre_Coat"),
                   "procedimientos del servicio");
        q.bind(LstAsignadosServ.at(posicion).codigo).exec();
        while (q.next()) {
            const QString nombre = q.value(0).toString();
            catalogo << ItemLista{cups ? nombre : nombre.toUpper(), q.value(1).toString()};
        }
    } catch (const DbError &) {
        // The chosen codes survive a failed read: with an empty catalogue each of them takes the
        // name lookup below.
        catalogo.clear();
    }

    QList<ItemLista> elegidos;
    if (posicion < filas.size()) {
        for (const QString &codigo : filas.at(posicion)) {
            if (codigo.isEmpty())
                continue;
            int p = -1;
            for (int i = 0; i < catalogo.size(); ++i)
                if (QString::compare(catalogo.at(i).codigo, codigo, Qt::CaseInsensitive) == 0) {
                    p = i;
                    break;
                }
            if (p >= 0) {
                // Taking the entry out of the catalogue is what keeps it from also being offered
                // as available.
                elegidos << catalogo.takeAt(p);
            } else {
                // A stored code that the service's catalogue does not list is kept under its
                // looked-up name, so it is not lost on the next save.
                const QString nombre = cups ? NombreCups(m_db, codigo) : NombreSoat(m_db, codigo).toUpper();
                elegidos << ItemLista{nombre, codigo};
            }
        }
    }
    disponibles.reemplazar(catalogo);
    asignados.reemplazar(elegidos);
}

bool OfertaInstitucion::FijarResolucion(const QString &codigo)
{
    HorarioServicio *h = horarioActual();
    if (!h)
        return false;
    // This also empties the texts of the selected service; the timetables of the others are
    // untouched.
    h->fijarResolucion(codigo);
    Q_EMIT horarioCambiado();
    return true;
}

void OfertaInstitucion::AsignaCUPS(int posicion)
{
    moverProcedimiento(posicion, lstCups, LstAsignadosCups, grdServicioCUPS, LstAsignadosCups);
}

void OfertaInstitucion::AsignaSoat(int posicion)
{
    moverProcedimiento(posicion, lstSoat, lstAsignadosSoat, grdServicioSoat, lstAsignadosSoat);
}

void OfertaInstitucion::EliminarCUPS(int posicion)
{
    moverProcedimiento(posicion, LstAsignadosCups, lstCups, grdServicioCUPS, LstAsignadosCups);
}

void OfertaInstitucion::EliminarSoat(int posicion)
{
    moverProcedimiento(posicion, lstAsignadosSoat, lstSoat, grdServicioSoat, lstAsignadosSoat);
}

// Serves both directions: asignados is the same list as hacia when assigning and as desde when
// removing. filas must already have a row for ServicioActual, which AsignaServicio adds.
void OfertaInstitucion::moverProcedimiento(int posicion, ListaCodigos &desde, ListaCodigos &hacia,
                                           QList<QStringList> &filas, const ListaCodigos &asignados)
{
    if (ServicioActual < 0 || posicion < 0 || posicion >= desde.size())
        return;
    // The entry is added before it is removed, since at() refers to the element inside desde. The
    // code row is copied last, when both lists have changed.
    hacia.agregar(desde.at(posicion));
    desde.quitar(posicion);
    // The service's code row follows its assigned list, without gaps.
    filas[ServicioActual] = asignados.codigos();
}

void OfertaInstitucion::AsignarMedicamento(int posicion)
{
    if (posicion < 0 || posicion >= LstMedicamentos.size())
        return;
    LstAsignadosMedic.agregar(LstMedicamentos.at(posicion));
    LstMedicamentos.quitar(posicion);
}

void OfertaInstitucion::EliminarMedicamento(int posicion)
{
    if (posicion < 0 || posicion >= LstAsignadosMedic.size())
        return;
    LstMedicamentos.agregar(LstAsignadosMedic.at(posicion));
    LstAsignadosMedic.quitar(posicion);
}

void OfertaInstitucion::AdicionarCama(int posicion)
{
    if (posicion < 0 || posicion >= LstServicioCama.size())
        return;
    LstServicioCamaP.agregar(LstServicioCama.at(posicion));
    // LstServicioCamaN holds only the number of beds as text, at the same position as its type in
    // LstServicioCamaP. Both lists therefore have to grow at the end.
    LstServicioCamaN.agregar(ItemLista{QStringLiteral("0"), {}});
    LstServicioCama.quitar(posicion);
}

void OfertaInstitucion::EliminarCama(int posicion)
{
    if (posicion < 0 || posicion >= LstServicioCamaP.size())
        return;
    LstServicioCama.agregar(LstServicioCamaP.at(posicion));
    // The number goes with its type; otherwise the later types would take over their neighbour's
    // beds.
    LstServicioCamaN.quitar(posicion);
    LstServicioCamaP.quitar(posicion);
}

void OfertaInstitucion::FijarCamas(int posicion, const QString &texto)
{
    // "12a" is kept as "12" and an empty text as "0", so the list holds plain numbers.
    LstServicioCamaN.fijarTexto(posicion, QString::number(valorNumerico(texto)));
}

// Returns the offering to its empty state, ready for another institution. Services and medicines
// that had been assigned are missing from their catalogue lists, so the sizes differ from the
// totals and the loaders read them again.
void OfertaInstitucion::Limpiar()
{
    LstAsignadosServ.limpiar();
    LstAsignadosMedic.limpiar();
    // A catalogue that cannot be read stays as it is; the window goes on.
    try {
        CargarLstServicios();
    } catch (const DbError &) {
    }
    try {
        CargarLstMedicamentos();
    } catch (const DbError &) {
    }
    // qDeleteAll frees the timetables but leaves their pointers in the list, so the list is
    // cleared straight after.
    qDeleteAll(HorariosServicios);
    HorariosServicios.clear();
    grdServicioCUPS.clear();
    grdServicioSoat.clear();
    CargarServiciosCamas();
    for (ListaCodigos *l : {&LstAsignadosMedic, &LstServicioCamaP, &LstServicioCamaN, &lstCups, &LstAsignadosCups,
                            &lstSoat, &lstAsignadosSoat})
        l->limpiar();
    ServicioActual = -1;
    // The signal comes last, when the lists are empty and no service is selected, so a listener
    // finds no timetable.
    Q_EMIT horarioCambiado();
}

} // namespace norvane::instituciones
