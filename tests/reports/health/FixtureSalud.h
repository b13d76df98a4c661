#pragma once

#include "BaseDePrueba.h"
#include "MensajesDePrueba.h"
#include "reporting/ControlReportes.h"
#include "reports/health/ContextoReporteSalud.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

namespace norvane::prueba {

// One person of a remission, as the users file stores it.
struct UsuarioSalud
{
    QString remision, tipo, numero, tipoUsuario;
    int edad = 0;
    int tipoEdad = 1; // 1 years, 2 months, 3 days
    QString sexo, departamento, municipio, zona;
};

// One service: 1 consultation, 2 emergency, 3 hospitalisation.
struct ServicioSalud
{
    int servicio = 1;
    QString remision, tipo, numero, dx, eas, ips;
    QDate fecha;
};

// A small public-health database: two regionals, four municipalities (one
// without a regional), three diagnoses with their 21 and 298 groups, two
// institutions, persons of every zone, sex, user type and age unit (one
// person in two remissions) and their consultations, emergencies and
// hospitalisations of 2024 and 2025, some with a diagnosis or municipality
// the reports cannot count. Other operators' rows stand in the work tables.
class PruebaSalud : public PruebaBD
{
protected:
    bool revisaEstadisticas() const override { return true; }
    bool conSemillas() const override { return false; }
    void SetUp() override;

    static const QList<UsuarioSalud> &usuariosSalud();
    static const QList<ServicioSalud> &serviciosSalud();
    static inline const QString kOperador = QStringLiteral("OPA");
    static inline const QString kOtroOperador = QStringLiteral("OPB");

    // The context a report procedure receives, for kOperador, with the
    // period 2024 and no filter.
    salud::ContextoReporteSalud &contexto() { return *m_contexto; }
    MensajesDePrueba mensajes;
    salud::ModeloRangos rangos;
    std::unique_ptr<reporte::ControlReportes> control;
    QStringList fallas;   // the report launcher's failures
    int visores = 0;      // times the viewer was shown

private:
    std::unique_ptr<salud::ContextoReporteSalud> m_contexto;
};

} // namespace norvane::prueba
