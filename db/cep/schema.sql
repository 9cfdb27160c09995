-- The postal-code directory, kept in its own database "PRAVIA-CEP" beside ORBEX.
-- The program only reads it: a postal code is resolved into city, state,
-- district and street, and cities, districts and streets are searched by the
-- start of their names (or any part of them). Postal codes are 8 digits without
-- the hyphen. Dumps of the national directory carry more columns than these;
-- the program reads only the ones below.

-- Localities that have one postal code for the whole place.
CREATE TABLE IF NOT EXISTS LOC (
  CEP_LOC  CHAR(8)     NOT NULL DEFAULT '',
  NOME     VARCHAR(72) NOT NULL DEFAULT '',
  UF       CHAR(2)     NOT NULL DEFAULT '',
  KEY LOC_CEP (CEP_LOC),
  KEY LOC_NOME (NOME, UF)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Street stretches, one postal code each. LOC and EST repeat the city name and
-- state (the search filters on them directly); BAI_I and BAI_F are the
-- districts at the start and at the end of the stretch; TIP is the kind of
-- street ("Rua", "Avenida") and DES the name without it; PAR is the side of the
-- street the code covers, NIT and NFT its first and last house numbers.
CREATE TABLE IF NOT EXISTS LOGR (
  CEP    CHAR(8)      NOT NULL DEFAULT '',
  LOC    VARCHAR(72)  NOT NULL DEFAULT '',
  EST    CHAR(2)      NOT NULL DEFAULT '',
  BAI_I  VARCHAR(72)  NOT NULL DEFAULT '',
  BAI_F  VARCHAR(72)  NOT NULL DEFAULT '',
  TIP    VARCHAR(26)  NOT NULL DEFAULT '',
  DES    VARCHAR(100) NOT NULL DEFAULT '',
  PAR    VARCHAR(20)  NOT NULL DEFAULT '',
  NIT    VARCHAR(10)  NOT NULL DEFAULT '',
  NFT    VARCHAR(10)  NOT NULL DEFAULT '',
  KEY LOGR_CEP (CEP),
  KEY LOGR_LOC (LOC, EST),
  KEY LOGR_DES (DES),
  KEY LOGR_BAI_I (BAI_I),
  KEY LOGR_BAI_F (BAI_F)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
