#pragma once

#include "db/Migraciones.h"
#include "db/Schema.h"
#include "db/Semillas.h"

#include <QList>

namespace norvane::esquema {

// Every migration the program ships, in the order they apply:
//   0001_base          operators and rights, code tables, institutions
//   0002_semillas      contents of the code tables
//   0003_registros     loaded records, failed records, quality, rejections,
//                      load work tables and number counters
//   0004_recepcion     remissions and the reception's control tables
//   0014_intentos_ingreso  failed logins per operator
//   0015_referencia    medicines, every CUPS edition, tariff manuals and
//                      diagnosis limits added to the code tables
//   0017_contratos     service contracts, their children and catalogues,
//                      auditors, portfolios, catalogue tariffs
//   0018_carta_control the reception's invoice-control letter rows
//   0020_institucion   the institution's record, offering, beds and the
//                      institution form's catalogues (and their contents)
//   0024_salud_publica public-health code tables, frequency work tables and
//                      the indexes of their builder; its seeds follow apart
//   0027_indicadores   the incidence and prevalence work table
//   0034_afiliacion    affiliation, contract and public-health tables the
//                      affiliation export reads (outside data, shipped empty)
//   0035_archivos_afiliacion  the subsidised regime, SISBEN and the contract
//                      tables of the affiliation and contract files
//   0031_control_vinculados  identification of linked users, contributory
//                      beneficiaries and the billing consolidation
//   0032_estadisticas_alarmas  RIA service tables and alarm thresholds
//                      (outside data, shipped empty), the alarm print's
//                      per-operator rows and the quality totals' view
//   0030_cie9_grupos   the 17 and 183 groups of the older coding; its seeds
//                      follow apart
//   0050_referencia_revisada  the revised public lists: medicines, the
//                      identification types of later rules, the 298 groups
QList<Migracion> todasLasMigraciones();

// Table groups of the schema, one file each.
QList<Tabla> tablasSeguridad();   // operators and rights
QList<Tabla> tablasIntentos();    // failed logins per operator
QList<Tabla> tablasCodigo();      // code tables the validators read
QList<Semilla> semillasCodigo();  // and their shipped contents
// The larger public lists, added to what the code tables hold.
void completarTablasReferencia(ContextoMigracion &ctx);
void completarMedicamentos(const ContextoMigracion &ctx);   // CUM codes the table lacks
void completarTiposDocumento(const ContextoMigracion &ctx); // identification types of later rules
QList<Tabla> tablasInstitucion(); // provider institutions, as the loads read them
QList<Tabla> tablasRips();        // loaded records, their failed twins, quality rows
QList<Tabla> tablasTrabajo();     // rejections, load work tables, counters
QList<Tabla> tablasRemision();    // reception of submissions
QList<Tabla> tablasContrato();    // service contracts, auditors, portfolios
void agregarTarifasCatalogos(const ContextoMigracion &ctx);
Semilla semillaTiposRecurso();    // funding sources a contract save requires
QList<Tabla> tablasCartaControl(); // the reception's invoice-control letter
void ampliarInstitucion(ContextoMigracion &ctx);   // the rest of the institution record
QList<Tabla> tablasPortafolioInstitucion();        // offering, beds, register, catalogues
QList<Semilla> semillasInstitucion();              // contents of those catalogues
QList<Tabla> tablasSalud();       // public-health code and work tables
void estructuraSalud(ContextoMigracion &ctx);
void semillasSalud(ContextoMigracion &ctx);
void corregirGrupos298(ContextoMigracion &ctx); // the revised 298 list over the earlier one
// One regional per department, named after it, holding its municipalities;
// only where no municipality has a regional and Regional is empty.
void sembrarRegionales(ContextoMigracion &ctx);
void estructuraCie9(ContextoMigracion &ctx); // groups of the older coding
void semillasCie9(ContextoMigracion &ctx);
Tabla tablaIndicadores();         // incidence and prevalence rows per operator
QList<Tabla> tablasExportacionAfiliacion(); // read by the affiliation export
QList<Tabla> tablasArchivosAfiliacion();    // and by its affiliation and contract files
QList<Tabla> tablasControl();               // control reports of the linked population
QList<Tabla> tablasAlarmas();               // RIA services, alarm thresholds, alarm print rows

// Creates the table, or adds the columns it lacks when another migration
// created it first.
void crearOCompletar(ContextoMigracion &ctx, const Tabla &t);

} // namespace norvane::esquema
