-- A holder's balance sums the amounts of its settlements up to a date, and a
-- settlement on a limited holder sums it inside its locks. With the amount in
-- the index the server answers that sum from the index alone.
ALTER TABLE COB_CB_BX DROP INDEX IF EXISTS COB_CB_BX_HOLDER, ADD INDEX COB_CB_BX_HOLDER (ID_POR, DAT_B, VLR_S);
