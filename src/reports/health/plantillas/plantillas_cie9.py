#!/usr/bin/env python3
"""Writes the templates of the morbidity frequencies on the older coding (CIE 9).

Every template is one row of PLANTILLAS over a few designs:
  origen   "registros": the stored records of one service, chosen by the
           caller's selection formula; "tabla": a work table the report fills.
  nivel    municipio, regional or departamento (the outer group).
  clase    17 or 183 groups, or 4 for the whole code.
  desglose sexo (men, women, urban, rural) or tipo (user types and zone).
Run it from this folder after changing a row or a design; it rewrites the
.nrp files it owns and nothing else.
"""
import json
import os

# name, origin, level, class, breakdown, records table or work table, by age range, catalogue
PLANTILLAS = [
    ('frecmorbcon17reg', 'registros', 'regional', '17', 'sexo', 'Rips_Consulta', False, 'DiagnosticoCIE9'),
    ('frecmorbcon17', 'registros', 'municipio', '17', 'sexo', 'Rips_Consulta', False, 'DiagnosticoCIE9'),
    ('frecmorbcon17urReg', 'registros', 'regional', '17', 'sexo', 'Rips_Urgencia', False, 'DiagnosticoCIE9'),
    ('frecmorbcon17ur', 'registros', 'municipio', '17', 'sexo', 'Rips_Urgencia', False, 'DiagnosticoCIE9'),
    ('frecmorbcon17hoReg', 'registros', 'regional', '17', 'sexo', 'Rips_Hospitalizacion', False, 'DiagnosticoCIE9'),
    ('frecmorbcon17ho', 'registros', 'municipio', '17', 'sexo', 'Rips_Hospitalizacion', False, 'DiagnosticoCIE9'),
    ('frecmorbcon183Reg', 'registros', 'regional', '183', 'sexo', 'Rips_Consulta', False, 'DiagnosticoCIE9'),
    ('frecmorbcon183', 'registros', 'municipio', '183', 'sexo', 'Rips_Consulta', False, 'DiagnosticoCIE9'),
    ('frecmorbcon183urReg', 'registros', 'regional', '183', 'sexo', 'Rips_Urgencia', False, 'DiagnosticoCIE9'),
    ('frecmorbcon183ur', 'registros', 'municipio', '183', 'sexo', 'Rips_Urgencia', False, 'DiagnosticoCIE9'),
    ('frecmorbcon183hoReg', 'registros', 'regional', '183', 'sexo', 'Rips_Hospitalizacion', False, 'DiagnosticoCIE9'),
    ('frecmorbcon183ho', 'registros', 'municipio', '183', 'sexo', 'Rips_Hospitalizacion', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4', 'registros', 'municipio', '4', 'sexo', 'Rips_Consulta', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4Reg', 'registros', 'regional', '4', 'sexo', 'Rips_Consulta', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4dep', 'registros', 'departamento', '4', 'sexo', 'Rips_Consulta', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4ur', 'registros', 'municipio', '4', 'sexo', 'Rips_Urgencia', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4urReg', 'registros', 'regional', '4', 'sexo', 'Rips_Urgencia', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4urdep', 'registros', 'departamento', '4', 'sexo', 'Rips_Urgencia', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4ho', 'registros', 'municipio', '4', 'sexo', 'Rips_Hospitalizacion', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4hoReg', 'registros', 'regional', '4', 'sexo', 'Rips_Hospitalizacion', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4hodep', 'registros', 'departamento', '4', 'sexo', 'Rips_Hospitalizacion', False, 'DiagnosticoCIE9'),
    ('frecmorbcon17tipReg', 'registros', 'regional', '17', 'tipo', 'Rips_Consulta', False, 'DiagnosticoCIE9'),
    ('frecmorbcon17tip', 'registros', 'municipio', '17', 'tipo', 'Rips_Consulta', False, 'DiagnosticoCIE9'),
    ('frecmorbcon183tipReg', 'registros', 'regional', '183', 'tipo', 'Rips_Consulta', False, 'DiagnosticoCIE9'),
    ('frecmorbcon183tip', 'registros', 'municipio', '183', 'tipo', 'Rips_Consulta', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4tip', 'registros', 'municipio', '4', 'tipo', 'Rips_Consulta', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4tipReg', 'registros', 'regional', '4', 'tipo', 'Rips_Consulta', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4tipdep', 'registros', 'departamento', '4', 'tipo', 'Rips_Consulta', False, 'DiagnosticoCIE9'),
    ('frecmorbcon17tiphoreg', 'registros', 'regional', '17', 'tipo', 'Rips_Hospitalizacion', False, 'DiagnosticoCIE9'),
    ('frecmorbcon17tipho', 'registros', 'municipio', '17', 'tipo', 'Rips_Hospitalizacion', False, 'DiagnosticoCIE9'),
    ('frecmorbcon183tiphoReg', 'registros', 'regional', '183', 'tipo', 'Rips_Hospitalizacion', False, 'DiagnosticoCIE9'),
    ('frecmorbcon183tipho', 'registros', 'municipio', '183', 'tipo', 'Rips_Hospitalizacion', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4tipho', 'registros', 'municipio', '4', 'tipo', 'Rips_Hospitalizacion', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4tiphoReg', 'registros', 'regional', '4', 'tipo', 'Rips_Hospitalizacion', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4tiphodep', 'registros', 'departamento', '4', 'tipo', 'Rips_Hospitalizacion', False, 'DiagnosticoCIE9'),
    ('frecmorbcon17tipurReg', 'registros', 'regional', '17', 'tipo', 'Rips_Urgencia', False, 'DiagnosticoCIE9'),
    ('frecmorbcon17tipur', 'registros', 'municipio', '17', 'tipo', 'Rips_Urgencia', False, 'DiagnosticoCIE9'),
    ('frecmorbcon183tipurReg', 'registros', 'regional', '183', 'tipo', 'Rips_Urgencia', False, 'DiagnosticoCIE9'),
    ('frecmorbcon183tipur', 'registros', 'municipio', '183', 'tipo', 'Rips_Urgencia', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4tipur', 'registros', 'municipio', '4', 'tipo', 'Rips_Urgencia', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4tipurReg', 'registros', 'regional', '4', 'tipo', 'Rips_Urgencia', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4tipurdep', 'registros', 'departamento', '4', 'tipo', 'Rips_Urgencia', False, 'DiagnosticoCIE9'),
    ('frecmorbcon17ConUrReg', 'tabla', 'regional', '17', 'sexo', 'Rips_FrecMorbConUr17', False, 'DiagnosticoCIE9'),
    ('frecmorbcon17ConUr', 'tabla', 'municipio', '17', 'sexo', 'Rips_FrecMorbConUr17', False, 'DiagnosticoCIE9'),
    ('frecmorbcon183ConUrReg', 'tabla', 'regional', '183', 'sexo', 'Rips_FrecMorbCon183ConUr', False, 'DiagnosticoCIE9'),
    ('frecmorbcon183ConUr', 'tabla', 'municipio', '183', 'sexo', 'Rips_FrecMorbCon183ConUr', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4ConUr', 'tabla', 'municipio', '4', 'sexo', 'Rips_frecmorbcon4conur', False, 'Diagnostico'),
    ('frecmorbcon4ConUrReg', 'tabla', 'regional', '4', 'sexo', 'Rips_frecmorbcon4conur', False, 'Diagnostico'),
    ('frecmorbcon4ConUrdep', 'tabla', 'departamento', '4', 'sexo', 'Rips_frecmorbcon4conur', False, 'Diagnostico'),
    ('frecmorbcon17ConUrTipReg', 'tabla', 'regional', '17', 'tipo', 'Rips_FrecMorbCon17Tip', False, 'DiagnosticoCIE9'),
    ('frecmorbcon17ConUrTip', 'tabla', 'municipio', '17', 'tipo', 'Rips_FrecMorbCon17Tip', False, 'DiagnosticoCIE9'),
    ('frecmorbcon183ConUrTipReg', 'tabla', 'regional', '183', 'tipo', 'Rips_FrecMorbCon183ConUrTip', False, 'DiagnosticoCIE9'),
    ('frecmorbcon183ConUrTip', 'tabla', 'municipio', '183', 'tipo', 'Rips_FrecMorbCon183ConUrTip', False, 'DiagnosticoCIE9'),
    ('frecmorbcon4ConUrTip', 'tabla', 'municipio', '4', 'tipo', 'Rips_frecmorbcon4conurtip', False, 'Diagnostico'),
    ('frecmorbcon4ConUrTipReg', 'tabla', 'regional', '4', 'tipo', 'Rips_frecmorbcon4conurtip', False, 'Diagnostico'),
    ('frecmorbcon4ConUrTipdep', 'tabla', 'departamento', '4', 'tipo', 'Rips_frecmorbcon4conurtip', False, 'Diagnostico'),
    ('frecmorbcon17regEdad', 'tabla', 'regional', '17', 'sexo', 'Rips_frecmorbcon17_y_Reg', True, 'DiagnosticoCIE9'),
    ('frecmorbcon17Edad', 'tabla', 'municipio', '17', 'sexo', 'Rips_frecmorbcon17_y_Reg', True, 'DiagnosticoCIE9'),
    ('frecmorbcon17urRegEdad', 'tabla', 'regional', '17', 'sexo', 'Rips_frecmorb17Ur_y_Reg', True, 'DiagnosticoCIE9'),
    ('frecmorbcon17urEdad', 'tabla', 'municipio', '17', 'sexo', 'Rips_frecmorb17Ur_y_Reg', True, 'DiagnosticoCIE9'),
    ('frecmorbcon17hoRegEdad', 'tabla', 'regional', '17', 'sexo', 'Rips_frecmorbcon17Ho_y_Reg', True, 'DiagnosticoCIE9'),
    ('frecmorbcon17hoEdad', 'tabla', 'municipio', '17', 'sexo', 'Rips_frecmorbcon17Ho_y_Reg', True, 'DiagnosticoCIE9'),
    ('frecmorbcon183Regedad', 'tabla', 'regional', '183', 'sexo', 'Rips_frecmorbcon183', True, 'DiagnosticoCIE9'),
    ('frecmorbcon183edad', 'tabla', 'municipio', '183', 'sexo', 'Rips_frecmorbcon183', True, 'DiagnosticoCIE9'),
    ('frecmorbcon183urRegedad', 'tabla', 'regional', '183', 'sexo', 'Rips_frecmorbcon183ur', True, 'DiagnosticoCIE9'),
    ('frecmorbcon183uredad', 'tabla', 'municipio', '183', 'sexo', 'Rips_frecmorbcon183ur', True, 'DiagnosticoCIE9'),
    ('frecmorbcon183hoRegedad', 'tabla', 'regional', '183', 'sexo', 'Rips_frecmorbcon183ho', True, 'DiagnosticoCIE9'),
    ('frecmorbcon183hoedad', 'tabla', 'municipio', '183', 'sexo', 'Rips_frecmorbcon183ho', True, 'DiagnosticoCIE9'),
    ('frecmorbcon4Regedad', 'tabla', 'regional', '4', 'sexo', 'Rips_frecmorbcon4', True, 'DiagnosticoCIE9'),
    ('frecmorbcon4edad', 'tabla', 'municipio', '4', 'sexo', 'Rips_frecmorbcon4', True, 'DiagnosticoCIE9'),
    ('frecmorbcon4urRegedad', 'tabla', 'regional', '4', 'sexo', 'Rips_frecmorbcon4ur', True, 'DiagnosticoCIE9'),
    ('frecmorbcon4uredad', 'tabla', 'municipio', '4', 'sexo', 'Rips_frecmorbcon4ur', True, 'DiagnosticoCIE9'),
    ('frecmorbcon4hoRegedad', 'tabla', 'regional', '4', 'sexo', 'Rips_frecmorbcon4ho', True, 'DiagnosticoCIE9'),
    ('frecmorbcon4hoedad', 'tabla', 'municipio', '4', 'sexo', 'Rips_frecmorbcon4ho', True, 'DiagnosticoCIE9'),
    ('frecmorbcon17tipRegEdad', 'tabla', 'regional', '17', 'tipo', 'Rips_frecmorbcon17Tip_y_Reg', True, 'DiagnosticoCIE9'),
    ('frecmorbcon17tipEdad', 'tabla', 'municipio', '17', 'tipo', 'Rips_frecmorbcon17Tip_y_Reg', True, 'DiagnosticoCIE9'),
    ('frecmorbcon183tipRegedad', 'tabla', 'regional', '183', 'tipo', 'Rips_frecmorbcon183tip', True, 'DiagnosticoCIE9'),
    ('frecmorbcon183tipedad', 'tabla', 'municipio', '183', 'tipo', 'Rips_frecmorbcon183tip', True, 'DiagnosticoCIE9'),
    ('frecmorbcon4tipRegedad', 'tabla', 'regional', '4', 'tipo', 'Rips_frecmorbcon4tip', True, 'DiagnosticoCIE9'),
    ('frecmorbcon4tipedad', 'tabla', 'municipio', '4', 'tipo', 'Rips_frecmorbcon4tip', True, 'DiagnosticoCIE9'),
    ('frecmorbcon17tiphoregEdad', 'tabla', 'regional', '17', 'tipo', 'Rips_frecmorbcon17tipHo_y_Reg', True, 'DiagnosticoCIE9'),
    ('frecmorbcon17tiphoEdad', 'tabla', 'municipio', '17', 'tipo', 'Rips_frecmorbcon17tipHo_y_Reg', True, 'DiagnosticoCIE9'),
    ('frecmorbcon183tiphoRegedad', 'tabla', 'regional', '183', 'tipo', 'Rips_frecmorbcon183tipho', True, 'DiagnosticoCIE9'),
    ('frecmorbcon183tiphoedad', 'tabla', 'municipio', '183', 'tipo', 'Rips_frecmorbcon183tipho', True, 'DiagnosticoCIE9'),
    ('frecmorbcon4tiphoRegedad', 'tabla', 'regional', '4', 'tipo', 'Rips_frecmorbcon4tipho', True, 'DiagnosticoCIE9'),
    ('frecmorbcon4tiphoedad', 'tabla', 'municipio', '4', 'tipo', 'Rips_frecmorbcon4tipho', True, 'DiagnosticoCIE9'),
    ('frecmorbcon17tipurRegEdad', 'tabla', 'regional', '17', 'tipo', 'Rips_frecmorbcon17tipUr_y_Reg', True, 'DiagnosticoCIE9'),
    ('frecmorbcon17tipurEdad', 'tabla', 'municipio', '17', 'tipo', 'Rips_frecmorbcon17tipUr_y_Reg', True, 'DiagnosticoCIE9'),
    ('frecmorbcon183tipurRegedad', 'tabla', 'regional', '183', 'tipo', 'Rips_frecmorbcon183tipur', True, 'DiagnosticoCIE9'),
    ('frecmorbcon183tipuredad', 'tabla', 'municipio', '183', 'tipo', 'Rips_frecmorbcon183tipur', True, 'DiagnosticoCIE9'),
    ('frecmorbcon4tipurRegedad', 'tabla', 'regional', '4', 'tipo', 'Rips_frecmorbcon4tipur', True, 'DiagnosticoCIE9'),
    ('frecmorbcon4tipuredad', 'tabla', 'municipio', '4', 'tipo', 'Rips_frecmorbcon4tipur', True, 'DiagnosticoCIE9'),
    ('frecmorbcon17ConUrRegEdad', 'tabla', 'regional', '17', 'sexo', 'Rips_frecmorbconur17', True, 'DiagnosticoCIE9'),
    ('frecmorbcon17ConUrEdad', 'tabla', 'municipio', '17', 'sexo', 'Rips_frecmorbconur17', True, 'DiagnosticoCIE9'),
    ('frecmorbcon183ConUrregedad', 'tabla', 'regional', '183', 'sexo', 'Rips_frecmorbcon183conur', True, 'DiagnosticoCIE9'),
    ('frecmorbcon183ConUredad', 'tabla', 'municipio', '183', 'sexo', 'Rips_frecmorbcon183conur', True, 'DiagnosticoCIE9'),
    ('frecmorbcon4ConUrregedad', 'tabla', 'regional', '4', 'sexo', 'Rips_frecmorbcon4conur', True, 'DiagnosticoCIE9'),
    ('frecmorbcon4ConUredad', 'tabla', 'municipio', '4', 'sexo', 'Rips_frecmorbcon4conur', True, 'DiagnosticoCIE9'),
    ('frecmorbcon17ConUrTipRegEdad', 'tabla', 'regional', '17', 'tipo', 'Rips_frecmorbcon17tip', True, 'DiagnosticoCIE9'),
    ('frecmorbcon17ConUrTipEdad', 'tabla', 'municipio', '17', 'tipo', 'Rips_frecmorbcon17tip', True, 'DiagnosticoCIE9'),
    ('frecmorbcon183ConUrTipregedad', 'tabla', 'regional', '183', 'tipo', 'Rips_frecmorbcon183conurtip', True, 'DiagnosticoCIE9'),
    ('frecmorbcon183ConUrTipedad', 'tabla', 'municipio', '183', 'tipo', 'Rips_frecmorbcon183conurtip', True, 'DiagnosticoCIE9'),
    ('frecmorbcon4ConUrTipregedad', 'tabla', 'regional', '4', 'tipo', 'Rips_frecmorbcon4conurtip', True, 'DiagnosticoCIE9'),
    ('frecmorbcon4ConUrTipedad', 'tabla', 'municipio', '4', 'tipo', 'Rips_frecmorbcon4conurtip', True, 'DiagnosticoCIE9'),
]

NIVELES = {
    # level: (code, name, caption, joins from the work table T)
    'municipio': ('Municipio.Cod_Municipio', 'Municipio.Nombre_Municipio', 'Municipio',
                  'INNER JOIN Municipio M ON M.Cod_Municipio = T.Cod_Municipio '
                  'LEFT JOIN Departamento P ON P.Cod_Departamento = M.Cod_Departamento'),
    'regional': ('Regional.Cod_Regional', 'Regional.Descripcion_Regional', 'Regional',
                 'INNER JOIN Regional R ON R.Cod_Regional = T.Cod_Regional'),
    'departamento': ('Departamento.Cod_Departamento', 'Departamento.Nombre_Departamento', 'Departamento',
                     'INNER JOIN Municipio M ON M.Cod_Municipio = T.Cod_Municipio '
                     'INNER JOIN Departamento P ON P.Cod_Departamento = M.Cod_Departamento'),
}
ALIAS_NIVEL = {'Municipio': 'M', 'Regional': 'R', 'Departamento': 'P'}

CLASES = {
    # class: (key table, key column, name column, join to the diagnosis, caption)
    '17': ('Dx17Grupos', 'Cod17GG', 'Descripcion', 'Dx17Grupos.Cod17GG = DiagnosticoCIE9.Grupo17', 'Grupo'),
    '183': ('Dx183Grupos', 'Cod183', 'Descripcion', 'Dx183Grupos.Cod183 = DiagnosticoCIE9.Grupo183', 'Grupo'),
    '4': (None, 'Cod_Dx', 'Nombre_Dx', None, 'Diagnóstico'),
}

# breakdown: [(column, title, condition over the user row)]
CONTADORES = {
    'sexo': [('Hombres', 'Hombres', "Sexo = 'M'"), ('Mujeres', 'Mujeres', "Sexo = 'F'"),
             ('Urbana', 'Urbana', "Zona = 'U'"), ('Rural', 'Rural', "Zona = 'R'")],
    'tipo': [('Contributivo', 'Contributivo', "Tipo_Usuario = '1'"),
             ('Subsidiado', 'Subsidiado', "Tipo_Usuario = '2'"),
             ('Vinculado', 'Vinculado', "Tipo_Usuario = '3'"),
             ('Particular', 'Particular\nu otro', "Tipo_Usuario IN ('4', '5')"),
             ('Desplazado', 'Desplazado', "Tipo_Usuario IN ('6', '7', '8', '9')"),
             ('Urbana', 'Urbana', "Zona = 'U'"), ('Rural', 'Rural', "Zona = 'R'")],
}

SERVICIOS = {
    'Rips_Consulta': 'Cod_Dx_Principal',
    'Rips_Urgencia': 'Cod_Dx_Salida',
    'Rips_Hospitalizacion': 'Cod_Dx_Ppal_In',
}


def formula_condicion(condicion):
    """The report tool's form of a counter's condition on Rips_Usuario."""
    campo, resto = condicion.split(' ', 1)
    ref = '{Rips_Usuario.%s}' % campo
    if resto.startswith('IN ('):
        valores = [v.strip() for v in resto[4:-1].split(',')]
        return ' or '.join('%s = %s' % (ref, v) for v in valores)
    return '%s %s' % (ref, resto)


def cabecera():
    return {
        'encabezado': [
            {'centro': '{@Titulo}', 'estilo': 'negrita', 'omitirVacia': True},
            {'centro': '{TituloReporte}', 'estilo': 'subtitulo'},
            {'centro': '{@Seleccion}', 'estilo': 'negrita', 'omitirVacia': True},
            {'centro': 'Período: {@FechaIni} a {@FechaFin}'},
        ],
        'pie': [{
            'izquierda': 'Norvane RIPS · Impreso el {FechaImpresion} a las {HoraImpresion}',
            'derecha': 'Página {Pagina} de {Paginas}',
            'estilo': 'pequena',
        }],
    }


def columnas_contadores(desglose, campo=lambda c: c):
    return [{'campo': campo(c), 'titulo': t, 'ancho': 16, 'formato': 'entero', 'total': 'suma'}
            for c, t, _ in CONTADORES[desglose]]


def plantilla_registros(nombre, nivel, clase, desglose, servicio):
    codigo_nivel, nombre_nivel, rotulo, _ = NIVELES[nivel]
    tabla_clave, columna_clave, columna_nombre, union_grupo, rotulo_clave = CLASES[clase]
    clave = '%s.%s' % (tabla_clave or 'DiagnosticoCIE9', columna_clave)
    nombre_clave = '%s.%s' % (tabla_clave or 'DiagnosticoCIE9', columna_nombre)
    desde = ('%(s)s INNER JOIN Rips_Usuario ON (Rips_Usuario.Tipo_RIPS IS NULL OR Rips_Usuario.Tipo_RIPS <> \'V\')'
             ' AND Rips_Usuario.Remision = %(s)s.Remision'
             ' AND Rips_Usuario.Tipo_Documento = %(s)s.Tipo_Documento'
             ' AND Rips_Usuario.Num_Documento = %(s)s.Num_Documento'
             ' INNER JOIN Institucion ON Institucion.Cod_Institucion = %(s)s.Cod_IPS'
             ' INNER JOIN Municipio ON Municipio.Cod_Municipio = Institucion.Cod_Municipio'
             ' INNER JOIN Regional ON Regional.Cod_Regional = Municipio.Num_Regional'
             ' INNER JOIN Departamento ON Departamento.Cod_Departamento = Municipio.Cod_Departamento'
             ' INNER JOIN DiagnosticoCIE9 ON DiagnosticoCIE9.Cod_Dx = %(s)s.%(dx)s') % {
                 's': servicio, 'dx': SERVICIOS[servicio]}
    tablas = [servicio, 'Rips_Usuario', 'Institucion', 'Municipio', 'Regional', 'Departamento', 'DiagnosticoCIE9']
    if tabla_clave:
        desde += ' INNER JOIN %s ON %s' % (tabla_clave, union_grupo)
        tablas.append(tabla_clave)
    formulas = {'@Titulo': '', '@Seleccion': '', '@FechaIni': '', '@FechaFin': '', '@NombreReporte': '',
                'Casos': '1'}
    for c, _, condicion in CONTADORES[desglose]:
        formulas[c] = 'if %s then 1 else 0' % formula_condicion(condicion)
    p = {
        'formato': 'norvane-reporte/1',
        'titulo': 'Frecuencia de la Morbilidad General',
        'pagina': {'papel': 'oficio', 'orientacion': 'horizontal', 'margenes': [10, 10, 10, 10]},
        'fuente': {'familia': 'Arial', 'tamano': 7.5},
        'datos': {'desde': desde, 'tablas': tablas},
        'formulas': formulas,
    }
    p.update(cabecera())
    # Two municipalities may share a name: the department tells them apart.
    lugar = '{%s}' % nombre_nivel
    if nivel == 'municipio':
        lugar += ' ({Departamento.Nombre_Departamento})'
    p['grupos'] = [
        {'campo': codigo_nivel,
         'encabezado': [{'izquierda': '%s: %s' % (rotulo, lugar), 'estilo': 'negrita'}],
         'pie': [{'izquierda': 'Total %s %s' % (rotulo.lower(), lugar), 'estilo': 'negrita',
                  'totales': True}],
         'fondo': '#E8EEF4', 'separador': True},
        {'campo': clave,
         'pie': [{'izquierda': '{%s}  {%s}' % (clave, nombre_clave), 'totales': True}]},
    ]
    p['soloGrupos'] = True
    p['columnas'] = [
        {'titulo': rotulo_clave, 'expandir': True},
        {'campo': 'Casos', 'titulo': 'Total', 'ancho': 14, 'formato': 'entero', 'total': 'suma', 'negrita': True},
        {'calculo': {'porcentaje': 'Casos', 'base': 'reporte'}, 'titulo': '% del total\ndel reporte', 'ancho': 16,
         'formato': 'porcentaje:1'},
    ] + columnas_contadores(desglose)
    p['resumen'] = [
        {'izquierda': 'Total del reporte', 'estilo': 'negrita', 'totales': True},
        {'izquierda': 'Cada atención cuenta una vez, en el municipio de la institución que la prestó. '
                      'El porcentaje se toma sobre el total de atenciones del reporte.', 'estilo': 'pequena'},
    ]
    p['sinDatos'] = 'No existen registros con los criterios seleccionados.'
    return p


def plantilla_tabla(nombre, nivel, clase, desglose, tabla, rangos, catalogo):
    _, _, rotulo, union_nivel = NIVELES[nivel]
    a = ALIAS_NIVEL[rotulo]
    codigo = {'Municipio': 'M.Cod_Municipio', 'Regional': 'R.Cod_Regional', 'Departamento': 'P.Cod_Departamento'}[rotulo]
    nombre_nivel = {'Municipio': 'M.Nombre_Municipio', 'Regional': 'R.Descripcion_Regional',
                    'Departamento': 'P.Nombre_Departamento'}[rotulo]
    tabla_clave, columna_clave, columna_nombre, _, rotulo_clave = CLASES[clase]
    if tabla_clave:
        union_clave = 'LEFT JOIN %s G ON G.%s = T.%s' % (tabla_clave, columna_clave, columna_clave)
    else:
        union_clave = 'LEFT JOIN %s G ON G.Cod_Dx = T.Cod_Dx' % catalogo
    select = ['%s AS Cod_Nivel' % codigo, '%s AS Nombre_Nivel' % nombre_nivel]
    agrupar = [codigo, nombre_nivel]
    lugar = '{Nombre_Nivel}'
    if nivel == 'municipio':
        select.append('P.Nombre_Departamento AS Departamento_Nivel')
        agrupar.append('P.Nombre_Departamento')
        lugar += ' ({Departamento_Nivel})'
    if rangos:
        select.append('T.Rango AS Rango')
        agrupar.append('T.Rango')
    select += ['T.%s AS Clave' % columna_clave, 'MAX(G.%s) AS Descripcion' % columna_nombre, 'COUNT(*) AS Total']
    agrupar.append('T.%s' % columna_clave)
    for c, _, condicion in CONTADORES[desglose]:
        select.append('SUM(CASE WHEN T.%s THEN 1 ELSE 0 END) AS %s' % (condicion, c))
    consulta = 'SELECT %s FROM %s T %s %s GROUP BY %s' % (
        ', '.join(select), tabla, union_nivel, union_clave, ', '.join(agrupar))
    formulas = {'@Titulo': '', '@Seleccion': '', '@FechaIni': '', '@FechaFin': '', '@NombreReporte': ''}
    if rangos:
        formulas['TituloRango'] = "''"
    p = {
        'formato': 'norvane-reporte/1',
        'titulo': 'Frecuencia de la Morbilidad General',
        'pagina': {'papel': 'oficio', 'orientacion': 'horizontal', 'margenes': [10, 10, 10, 10]},
        'fuente': {'familia': 'Arial', 'tamano': 7.5},
        'datos': {'consulta': consulta, 'alias': tabla, 'orden': ['Clave']},
        'formulas': formulas,
    }
    p.update(cabecera())
    grupos = [{'campo': 'Cod_Nivel',
               'encabezado': [{'izquierda': '%s: %s' % (rotulo, lugar), 'estilo': 'negrita'}],
               'pie': [{'izquierda': 'Total %s %s' % (rotulo.lower(), lugar), 'estilo': 'negrita',
                        'totales': True}],
               'fondo': '#E8EEF4', 'separador': True}]
    base = 'del %s' % rotulo.lower()
    if rangos:
        grupos.append({'campo': 'Rango',
                       'encabezado': [{'izquierda': 'Rango de edad: {TituloRango}', 'estilo': 'negrita'}],
                       'pie': [{'izquierda': 'Total del rango', 'totales': True}]})
        base = 'del rango de edad'
    p['grupos'] = grupos
    p['columnas'] = [
        {'campo': 'Clave', 'titulo': 'Código' if clase == '4' else 'Grupo', 'ancho': 14},
        {'campo': 'Descripcion', 'titulo': 'Descripción', 'expandir': True, 'ajustar': True},
        {'campo': 'Total', 'titulo': 'Total', 'ancho': 14, 'formato': 'entero', 'total': 'suma', 'negrita': True},
        {'calculo': {'porcentaje': 'Total', 'base': 'grupo'}, 'titulo': '%% del total\n%s' % base, 'ancho': 16,
         'formato': 'porcentaje:1'},
    ] + columnas_contadores(desglose)
    nota = 'El porcentaje de cada %s se toma sobre el total %s.' % (rotulo_clave.lower(), base)
    if rangos:
        nota += ' Una atención cuenta en cada rango que contiene la edad de la persona.'
    p['resumen'] = [
        {'izquierda': 'Total del reporte', 'estilo': 'negrita', 'totales': True},
        {'izquierda': nota, 'estilo': 'pequena'},
    ]
    p['sinDatos'] = 'No existen registros con los criterios seleccionados.'
    return p


def main():
    carpeta = os.path.dirname(os.path.abspath(__file__))
    for nombre, origen, nivel, clase, desglose, datos, rangos, catalogo in PLANTILLAS:
        if origen == 'registros':
            p = plantilla_registros(nombre, nivel, clase, desglose, datos)
        else:
            p = plantilla_tabla(nombre, nivel, clase, desglose, datos, rangos, catalogo)
        with open(os.path.join(carpeta, nombre + '.nrp'), 'w', encoding='utf-8') as f:
            json.dump(p, f, ensure_ascii=False, indent=2)
            f.write('\n')


if __name__ == '__main__':
    main()
