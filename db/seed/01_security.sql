-- Access control rows that come with every new database: the operation names of
-- the access log, the modules of the rights grid and the guarded forms with the
-- wording their messages and report titles are built from.
--
-- SEG_FRM holds form keys only (never names with a suffix such as "FCID_P"):
-- the users form writes one rights row per SEG_FRM row, and the access-log
-- report looks a form up by its DES, so every DES is unique.
--
-- Wording: forms build their texts as
--   "Deseja realmente excluir " + TIP + " " + DES_S,
--   DES_S + " já cadastrad" + TIP, "Nenhum" + TIP + " " + DES_S,
--   "Relatório de " + DES, "Não é possivel cadastrar mais " + DES,
-- so TIP is the article of the singular subject ("a"/"o") and TIPS its plural.

INSERT INTO SEG_FAC (ID_SEG_FAC, DES) VALUES
  ('0', 'Inclusão'),
  ('1', 'Alteração'),
  ('2', 'Exclusão'),
  ('3', 'Impressão'),
  ('4', 'Consulta');

-- One module per top menu of the main window; the rights grid groups by DES.
INSERT INTO SEG_MDL (ID_SEG_MDL, DES) VALUES
  ('01', 'Cadastros'),
  ('02', 'Cobranças'),
  ('03', 'Serviços'),
  ('04', 'Financeiro'),
  ('05', 'Relatórios'),
  ('06', 'Utilitários'),
  ('07', 'Sistema');

INSERT INTO SEG_FRM (ID_SEG_FRM, ID_SEG_MDL, DES, DES_S, TIP, TIPS) VALUES
  -- Cadastros
  ('FATI',        '01', 'Atividades',                            'Atividade',                         'a', 'as'),
  ('FCID',        '01', 'Cidades',                               'Cidade',                            'a', 'as'),
  ('FFRD',        '01', 'Feriados',                              'Feriado',                           'o', 'os'),
  ('FMTB',        '01', 'Motivos de Baixa',                      'Motivo de Baixa',                   'o', 'os'),
  ('FPROF',       '01', 'Profissões',                            'Profissão',                         'a', 'as'),
  ('FREG',        '01', 'Regionais',                             'Regional',                          'a', 'as'),
  ('FCNV',        '01', 'Convênios',                             'Convênio',                          'o', 'os'),
  ('FCLI',        '01', 'Clinicas',                              'Clinica',                           'a', 'as'),
  ('FCTB',        '01', 'Contabilidades',                        'Contabilidade',                     'a', 'as'),
  ('FEMP',        '01', 'Empresas',                              'Empresa',                           'a', 'as'),
  ('FASS',        '01', 'Associados',                            'Associado',                         'o', 'os'),
  ('FCADGER',     '01', 'Cadastro Geral',                        'Cadastro',                          'o', 'os'),
  ('FPMV',        '01', 'Pastas de Movimentação',                'Pasta de Movimentação',             'a', 'as'),
  -- Cobranças
  ('FTIP_COB',    '02', 'Tipos de Cobrança',                     'Tipo de Cobrança',                  'o', 'os'),
  ('FBOL_GRCSU',  '02', 'Guias de Cobrança de GRCSU - Empresas', 'Guia de Cobrança de GRCSU',         'a', 'as'),
  ('FBOL_EMP',    '02', 'Boletos de Cobrança - Empresas',        'Boleto de Cobrança - Empresa',      'o', 'os'),
  ('FBOL_ASS',    '02', 'Boletos de Cobrança - Associados',      'Boleto de Cobrança - Associado',    'o', 'os'),
  ('FBOL_PRE',    '02', 'Pré-Cobrança - Associados',             'Pré de Cobrança - Associado',       'a', 'as'),
  -- Serviços
  ('FCADGER_AGD', '03', 'Cadastro Geral - Agenda',               'registro da Agenda',                'o', 'os'),
  ('FCONS',       '03', 'Consultas',                             'Consulta',                          'a', 'as'),
  ('FCAT',        '03', 'CAT (Saude do Trabalhador)',            'CAT',                               'a', 'as'),
  ('FCIPA',       '03', 'CIPA',                                  'CIPA',                              'a', 'as'),
  -- Financeiro
  ('FPLC',        '04', 'Plano de Contas',                       'Conta',                             'a', 'as'),
  ('FTIP_DOC',    '04', 'Tipos de Documentos',                   'Tipo de Documento',                 'o', 'os'),
  ('FPOR',        '04', 'Portadores',                            'Portador',                          'o', 'os'),
  ('FCCX',        '04', 'Composição de Caixa',                   'Composição de Caixa',               'a', 'as'),
  ('FCONFIX',     '04', 'Contratos e Custos Fixos',              'Contrato / Custo Fixo',             'o', 'os'),
  ('FLAN',        '04', 'Lançamentos Financeiros',               'Lançamento',                        'o', 'os'),
  ('FCHQ',        '04', 'Cheques',                               'Cheque',                            'o', 'os'),
  ('FPOR_PER',    '04', 'Bloqueio de Lançamentos / Portador',    'Bloqueio de Lançamento / Portador', 'o', 'os'),
  -- Relatórios
  ('FFIN_C1',     '05', 'Contas a Pagar',                        'Conta a Pagar',                     'a', 'as'),
  ('FFIN_C2',     '05', 'Contas Pagas',                          'Conta Paga',                        'a', 'as'),
  ('FFIN_C3',     '05', 'Faturas a Receber',                     'Fatura a Receber',                  'a', 'as'),
  ('FFIN_C4',     '05', 'Faturas Recebidas',                     'Fatura Recebida',                   'a', 'as'),
  ('FFIN_C5',     '05', 'Boletim Bancário',                      'Boletim Bancário',                  'o', 'os'),
  ('FFIN_C7',     '05', 'Fluxo de Caixa',                        'Fluxo de Caixa',                    'o', 'os'),
  ('FGRA_CRE',    '05', 'Gráfico de Crédito',                    'Gráfico de Crédito',                'o', 'os'),
  ('FGRA_DEB',    '05', 'Gráfico de Débito',                     'Gráfico de Débito',                 'o', 'os'),
  -- Utilitários (the appointment agenda and the telephone book open for every
  -- user but check these keys on their own buttons)
  ('FAUTASS',     '06', 'Importação de Banco de Dados',          'Importação de Banco de Dados',      'a', 'as'),
  ('FRCA',        '06', 'Controle de Acesso',                    'Controle de Acesso',                'o', 'os'),
  ('FAGD',        '06', 'Agenda de Compromissos',                'Compromisso',                       'o', 'os'),
  ('FTEL',        '06', 'Agenda de Telefones',                   'Contato',                           'o', 'os'),
  ('FJUR',        '06', 'Agenda Jurídico',                       'Cadastro',                          'o', 'os'),
  -- Sistema
  ('FPAR',        '07', 'Parâmetros do Sistema',                 'Parâmetro do Sistema',              'o', 'os'),
  ('FUSR_GRU',    '07', 'Grupo de Usuários',                     'Grupo de Usuários',                 'o', 'os'),
  ('FUSR',        '07', 'Usuários',                              'Usuário',                           'o', 'os');
