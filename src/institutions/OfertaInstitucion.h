#pragma once

#include "institutions/HorarioServicio.h"
#include "institutions/ListaCodigos.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

namespace norvane {

class Database;

namespace instituciones {

// What an institution offers while the window edits it: the services with
// their CUPS and SOAT procedures and specialist timetables, the medicines
// and the beds, each as an available and an assigned list. Nothing here is
// written to the database; the save stores it (GrabacionInstitucion).
//
// Offered service k is entry k of LstAsignadosServ, row k of the code rows
// grdServicioCUPS and grdServicioSoat and HorariosServicios[k]; every
// operation keeps the four in step.
class OfertaInstitucion : public QObject
{
    Q_OBJECT
public:
    explicit OfertaInstitucion(const Database &db, QObject *parent = nullptr);

    // Services: item code = six-digit service code.
    ListaCodigos LstServicios;
    ListaCodigos LstAsignadosServ;
    // Procedures of the shown service: item code = CUPS or SOAT code.
    ListaCodigos lstCups, LstAsignadosCups, lstSoat, lstAsignadosSoat;
    // Medicines: item code = Cod_Medicamento.
    ListaCodigos LstMedicamentos, LstAsignadosMedic;
    // Bed services (item code = Tipo_Servicio_Cama) and, parallel to the
    // offered ones, their bed counts as texts.
    ListaCodigos LstServicioCama{true};
    ListaCodigos LstServicioCamaP, LstServicioCamaN;

    QList<QStringList> grdServicioCUPS, grdServicioSoat;
    QList<HorarioServicio *> HorariosServicios;

    // The offered service shown (its procedures and timetable), -1 none.
    int ServicioActual = -1;
    HorarioServicio *horarioActual() const;

    // --- catalogues
    int TotalServicios = 0;
    int TotalMedicamentos = 0;
    // Counts both catalogues; a failed count leaves 0.
    void contarCatalogos();
    // Refill the available list unless it holds exactly the counted number
    // of entries; true when the catalogue was read. Throw DbError.
    bool CargarLstServicios();
    bool CargarLstMedicamentos();
    // Refills the available bed services; a failed read leaves the list empty.
    void CargarServiciosCamas();

    // --- services
    void AsignaServicio(int posicion);
    // Withdraws an offered service unless a contract of the institution
    // covers it (or the contracts cannot be counted): then false.
    bool EliminarServicio(int posicion, const QString &codInstitucion);
    // Shows a service (-1 none): its procedure lists come from the catalogue
    // and its code rows.
    void SeleccionarServicio(int posicion);
    void CargaCupsAsignados(int posicion);
    void CargaSoatAsignados(int posicion);
    // New resolution of the shown service (empties its timetable); false
    // when no service is shown.
    bool FijarResolucion(const QString &codigo);

    // --- procedures of the shown service; nothing happens with none shown
    void AsignaCUPS(int posicion);
    void AsignaSoat(int posicion);
    void EliminarCUPS(int posicion);
    void EliminarSoat(int posicion);

    // --- medicines and beds
    void AsignarMedicamento(int posicion);
    void EliminarMedicamento(int posicion);
    void AdicionarCama(int posicion);
    void EliminarCama(int posicion);
    void FijarCamas(int posicion, const QString &texto);

    // Empties everything the window's clearing empties and refills the
    // available lists.
    void Limpiar();

Q_SIGNALS:
    // The timetable shown changed (another service, a new resolution).
    void horarioCambiado();

private:
    void cargarProcedimientos(int posicion, bool cups);
    void moverProcedimiento(int posicion, ListaCodigos &desde, ListaCodigos &hacia, QList<QStringList> &filas,
                            const ListaCodigos &asignados);
    HorarioServicio *nuevoHorario();

    const Database &m_db;
};

// Contracts of the institution whose portfolio has the service; nullopt
// when they cannot be counted.
std::optional<qint64> contratosDelServicio(const Database &db, const QString &servicio, const QString &codInstitucion);
// Contracts of the institution; nullopt when they cannot be counted.
std::optional<qint64> contratosDeInstitucion(const Database &db, const QString &codInstitucion);

extern const QString kMsgServicioContratado; // "No se puede eliminar un servicio contratado"

} // namespace instituciones
} // namespace norvane
