-- The last number each numbered series has handed out. A new row's number is
-- the greater of this mark and the greatest one stored, plus one, so the
-- number of a deleted row (a slip, a receipt, a posting: numbers printed on
-- paper) is never handed to another row. One row per series: the table, the
-- numbered column and, for series numbered apart per owner (a member's
-- dependants, an agreement's price bands), the owner's key.
CREATE TABLE IF NOT EXISTS ORBEX_NUMERACAO (
  TAB VARCHAR(64) NOT NULL,
  COL VARCHAR(64) NOT NULL,
  ESC VARCHAR(64) NOT NULL DEFAULT '',
  ULT BIGINT UNSIGNED NOT NULL,
  PRIMARY KEY (TAB, COL, ESC)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- An existing database keeps its numbers: every series starts from its
-- greatest stored number. Series are the tables keyed by one text column
-- (a table keyed otherwise gets a mark it never reads, which is harmless),
-- then the registration number and the series numbered per owner. A mark
-- already there is only ever raised, so the file can run again.
DELIMITER //
BEGIN NOT ATOMIC
  DECLARE done INT DEFAULT 0;
  DECLARE t VARCHAR(64);
  DECLARE c VARCHAR(64);
  DECLARE keyed CURSOR FOR
    SELECT k.TABLE_NAME, MIN(k.COLUMN_NAME)
      FROM information_schema.KEY_COLUMN_USAGE k
      JOIN information_schema.COLUMNS col
        ON col.TABLE_SCHEMA = k.TABLE_SCHEMA AND col.TABLE_NAME = k.TABLE_NAME AND col.COLUMN_NAME = k.COLUMN_NAME
     WHERE k.TABLE_SCHEMA = DATABASE() AND k.CONSTRAINT_NAME = 'PRIMARY'
       AND UPPER(k.TABLE_NAME) <> 'ORBEX_NUMERACAO' AND col.DATA_TYPE IN ('char', 'varchar')
     GROUP BY k.TABLE_NAME
    HAVING COUNT(*) = 1;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;
  OPEN keyed;
  series: LOOP
    FETCH keyed INTO t, c;
    IF done THEN
      LEAVE series;
    END IF;
    SET @seed = CONCAT('INSERT INTO ORBEX_NUMERACAO (TAB, COL, ESC, ULT) SELECT ', QUOTE(UPPER(t)), ', ',
      QUOTE(UPPER(c)), ', '''', CAST(TRIM(m) AS UNSIGNED) FROM (SELECT MAX(`', c, '`) AS m FROM `', t,
      '`) g WHERE TRIM(m) RLIKE ''^[0-9]{1,18}$'' ON DUPLICATE KEY UPDATE ULT = GREATEST(ULT, VALUES(ULT))');
    PREPARE seed FROM @seed;
    EXECUTE seed;
    DEALLOCATE PREPARE seed;
  END LOOP;
  CLOSE keyed;
END//
DELIMITER ;

INSERT INTO ORBEX_NUMERACAO (TAB, COL, ESC, ULT)
SELECT 'ASS', 'MAT', '', CAST(TRIM(m) AS UNSIGNED) FROM (SELECT MAX(MAT) AS m FROM ASS) g
 WHERE TRIM(m) RLIKE '^[0-9]{1,18}$'
ON DUPLICATE KEY UPDATE ULT = GREATEST(ULT, VALUES(ULT));

INSERT INTO ORBEX_NUMERACAO (TAB, COL, ESC, ULT)
SELECT 'ASS_DEP', 'ID_DEP', ID_ASS, CAST(TRIM(m) AS UNSIGNED) FROM (SELECT ID_ASS, MAX(ID_DEP) AS m FROM ASS_DEP GROUP BY ID_ASS) g
 WHERE TRIM(m) RLIKE '^[0-9]{1,18}$'
ON DUPLICATE KEY UPDATE ULT = GREATEST(ULT, VALUES(ULT));

INSERT INTO ORBEX_NUMERACAO (TAB, COL, ESC, ULT)
SELECT 'CNV_TBL', 'ID_CNV_TBL', ID_CNV, CAST(TRIM(m) AS UNSIGNED) FROM (SELECT ID_CNV, MAX(ID_CNV_TBL) AS m FROM CNV_TBL GROUP BY ID_CNV) g
 WHERE TRIM(m) RLIKE '^[0-9]{1,18}$'
ON DUPLICATE KEY UPDATE ULT = GREATEST(ULT, VALUES(ULT));
