-- A small postal-code directory for tests of the postal-code search and of the
-- address fill of the register forms. Sample data in the shape of the national
-- directory (names in mixed case, as dumps carry them), not an extract of it.
-- What the rows are there to exercise:
--   * single-code localities, found by their code ("CEP único para localidade.");
--   * a city search that lists localities first and streets after them
--     ("São Paulo" also starts "São Paulo de Olivença", a locality in AM);
--   * one city name in two states: "Santa Luzia" is a locality in PB and has
--     streets in MG;
--   * the same street name in several cities ("Rua da Bahia", "Rua Direita")
--     and a street named like a city ("Avenida Rio Branco" vs "Rio Branco");
--   * a stretch whose start and end districts differ (district search on either);
--   * a street in "AC", the first state of the state list.

INSERT INTO LOC (CEP_LOC, NOME, UF) VALUES
  ('35617000', 'Serra da Saudade',      'MG'),
  ('19740000', 'Borá',                  'SP'),
  ('69600000', 'São Paulo de Olivença', 'AM'),
  ('58600000', 'Santa Luzia',           'PB'),
  ('69935000', 'Assis Brasil',          'AC');

INSERT INTO LOGR (CEP, LOC, EST, BAI_I, BAI_F, TIP, DES, PAR, NIT, NFT) VALUES
  -- Belo Horizonte/MG
  ('30130001', 'Belo Horizonte', 'MG', 'Centro',          'Centro',          'Avenida', 'Afonso Pena',             'I', '1',    '1269'),
  ('30130002', 'Belo Horizonte', 'MG', 'Centro',          'Centro',          'Avenida', 'Afonso Pena',             'P', '2',    '1298'),
  ('30130005', 'Belo Horizonte', 'MG', 'Centro',          'Funcionários',    'Avenida', 'Afonso Pena',             '',  '1300', '2200'),
  ('30160011', 'Belo Horizonte', 'MG', 'Centro',          'Centro',          'Rua',     'da Bahia',                '',  '1',    '1148'),
  ('30140071', 'Belo Horizonte', 'MG', 'Funcionários',    'Funcionários',    'Rua',     'Pernambuco',              '',  '',     ''),
  ('30112000', 'Belo Horizonte', 'MG', 'Savassi',         'Savassi',         'Praça',   'Diogo de Vasconcelos',    '',  '',     ''),
  ('31270000', 'Belo Horizonte', 'MG', 'Pampulha',        'Pampulha',        'Avenida', 'Presidente Antônio Carlos', 'I', '6001', '6627'),
  -- Contagem/MG
  ('32040000', 'Contagem',       'MG', 'Eldorado',        'Eldorado',        'Avenida', 'João César de Oliveira',  '',  '',     ''),
  ('32040090', 'Contagem',       'MG', 'Eldorado',        'Eldorado',        'Rua',     'da Bahia',                '',  '',     ''),
  ('32017000', 'Contagem',       'MG', 'Centro',          'Centro',          'Rua',     'Tiradentes',              '',  '',     ''),
  -- Santa Luzia/MG (the namesake in PB is a single-code locality)
  ('33040000', 'Santa Luzia',    'MG', 'Centro',          'Centro',          'Rua',     'Direita',                 '',  '',     ''),
  -- São Paulo/SP
  ('01001000', 'São Paulo',      'SP', 'Sé',              'Sé',              'Praça',   'da Sé',                   'I', '',     ''),
  ('01002000', 'São Paulo',      'SP', 'Centro',          'Centro',          'Rua',     'Direita',                 '',  '',     ''),
  ('01310100', 'São Paulo',      'SP', 'Bela Vista',      'Bela Vista',      'Avenida', 'Paulista',                'P', '2',    '610'),
  ('01310200', 'São Paulo',      'SP', 'Bela Vista',      'Bela Vista',      'Avenida', 'Paulista',                'P', '612',  '1510'),
  ('01311000', 'São Paulo',      'SP', 'Bela Vista',      'Cerqueira César', 'Avenida', 'Paulista',                'I', '1',    '1511'),
  ('05508010', 'São Paulo',      'SP', 'Butantã',         'Butantã',         'Avenida', 'Professor Luciano Gualberto', '', '',   ''),
  -- Rio de Janeiro/RJ
  ('20040002', 'Rio de Janeiro', 'RJ', 'Centro',          'Centro',          'Avenida', 'Rio Branco',              'I', '1',    '155'),
  -- Rio Branco/AC
  ('69900062', 'Rio Branco',     'AC', 'Centro',          'Centro',          'Rua',     'Rui Barbosa',             '',  '',     '');
