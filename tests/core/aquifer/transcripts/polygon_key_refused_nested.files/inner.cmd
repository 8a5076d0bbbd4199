polygon
input Q1
500 500
600 500
600 600
input Q1
700 700
800 700
800 800
return
switch
end
