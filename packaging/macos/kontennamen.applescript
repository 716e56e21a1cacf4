-- The account-names script as shipped: the accounts of the local account
-- book beside it in the bundle, joined by ", ".
on run argv
	return do shell script quoted form of (ressourcenOrdner() & "/kontenmappe") & " konten"
end run

-- The folder this script lies in: the bundle's Resources.
on ressourcenOrdner()
	set pfad to POSIX path of (path to me)
	set AppleScript's text item delimiters to "/"
	set ordner to (text items 1 thru -2 of pfad) as text
	set AppleScript's text item delimiters to ""
	return ordner
end ressourcenOrdner
